#include "misbehaving_tools.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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

// A process may end while it is being looked at: its files then read as nothing.
static std::string ReadOfAProcess(const std::string& path)
{
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char block[4096];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0)
        text.append(block, static_cast<size_t>(got));
    close(fd);
    return got < 0 ? std::string() : text;
}

int ProcessesWith(const std::string& marker)
{
    int count = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    while (dirent* entry = readdir(proc)) {
        const std::string folder = std::string("/proc/") + entry->d_name;
        const std::string line = ReadOfAProcess(folder + "/cmdline");
        std::istringstream stat(ReadOfAProcess(folder + "/stat"));
        std::string skip, state;
        stat >> skip >> skip >> state;
        if (state != "Z" && line.find(marker) != std::string::npos)
            ++count;
    }
    closedir(proc);
    return count;
}

} // namespace olv::test
