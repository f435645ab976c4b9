#include "misbehaving_tools.h"

#include <dirent.h>
#include <fstream>
#include <iterator>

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
