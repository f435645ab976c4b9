// olv-plist's commands run in-process, with what they print gathered as a process's would be.
#pragma once

#include "process.h"
#include "tools/olv-plist/commands.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace olv::test {

// Standard output goes through a real file descriptor, as the commands write to one.
inline ProcessResult RunCommand(const std::vector<std::string>& args)
{
    std::FILE* out = std::tmpfile();
    std::ostringstream err;
    ProcessResult result { plisttool::Run(args, fileno(out), err), {}, err.str() };
    std::rewind(out);
    char buffer[4096];
    for (size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        result.out.append(buffer, n);
    std::fclose(out);
    return result;
}

} // namespace olv::test
