// A Python script of the fixtures run over files, its output as lines: how the tests ask an
// independent reader (plistlib, openstep_plist) what it makes of each file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace olv::test {

// The lines `python3 SCRIPT FILE...` prints; none when it cannot be started.
std::vector<std::string> PythonLines(
    const std::filesystem::path& script, const std::vector<std::filesystem::path>& files);

} // namespace olv::test
