// Runs a program as a child process for end-to-end tests: standard input from a text, standard
// output and standard error collected apart, the exit status returned.
#pragma once

#include <string>
#include <vector>

namespace olv::test {

struct ProcessResult {
    int status = -1; // the exit status; 128 + the signal number when a signal ended it
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {});

// Scratch folder removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> ListFolder(const std::string& path);

} // namespace olv::test
