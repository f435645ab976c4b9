// Python's plistlib as the judge of binary files: it writes a tree given as a Python expression
// (plistlib and datetime imported) and says whether a file holds exactly such a tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

// Runs `python3 -c SCRIPT ARGS...`; its exit status.
int Python(const std::string& script, const std::vector<std::string>& args = {});

// Writes the binary form plistlib gives the value of `expression` (keys in their order).
void WritePlistlib(const std::filesystem::path& file, const std::string& expression);

// Whether plistlib reads from `file` a tree equal to the value of `expression`: types, key
// order, reals to the bit. Prints the two trees when they differ.
bool PlistlibAgrees(const std::filesystem::path& file, const std::string& expression);

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

} // namespace olv::test
