#include "misbehaving_tools.h"

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace olv::test {
namespace fs = std::filesystem;

MisbehavingTools::MisbehavingTools(const std::map<std::string, std::string>& scripts)
{
    for (const auto& [name, script] : scripts) {
        const fs::path tool = folder_ / name;
        std::ofstream(tool) << "#!/bin/sh\n" << script;
        fs::permissions(tool, fs::perms::owner_all);
    }
    path_ = std::make_unique<FirstOnPath>(folder_.path().string());
}

std::string RunMarker()
{
    char marker[16];
    std::snprintf(marker, sizeof marker, "9%07ld", static_cast<long>(getpid()) % 10000000);
    return marker;
}

int ProcessesWith(const std::string& marker)
{
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent* entry = readdir(proc)) {
        const std::string folder = std::string("/proc/") + entry->d_name;
        std::ifstream in(folder + "/cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ifstream stat(folder + "/stat");
        std::string skip, state;
        stat >> skip >> skip >> state;
        if (state != "Z" && line.find(marker) != std::string::npos)
            ++count;
    }
    closedir(proc);
    return count;
}

} // namespace olv::test
