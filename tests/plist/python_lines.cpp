#include "python_lines.h"

#include <cstdio>

namespace olv::test {

std::vector<std::string> PythonLines(
    const std::filesystem::path& script, const std::vector<std::filesystem::path>& files)
{
    std::string command = "/usr/bin/python3 '" + script.string() + "'";
    for (const std::filesystem::path& file : files)
        command += " '" + file.string() + "'";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    pclose(pipe);
    return lines;
}

} // namespace olv::test
