// Runs a program as a child process for end-to-end tests: standard input from a text, standard
// output and standard error collected apart, the exit status returned. And the files they work
// on, whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

struct ProcessResult {
    int status = -1; // the exit status; 128 + the signal number when a signal ended it
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {});

// The whole file; empty when there is none.
std::string ReadFile(const std::filesystem::path& path);
// Replaces the file with `text`; throws when it cannot.
void WriteFile(const std::filesystem::path& path, const std::string& text);

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> ListFolder(const std::filesystem::path& path);

} // namespace olv::test
