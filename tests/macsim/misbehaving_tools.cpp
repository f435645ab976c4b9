#include "misbehaving_tools.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace olv::test {
namespace fs = std::filesystem;

MisbehavingTools::MisbehavingTools(const std::map<std::string, std::string>& scripts)
{
    std::string pattern = (fs::temp_directory_path() / "olv-tools-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no folder for the misbehaving tools");
    folder_ = pattern;
    for (const auto& [name, script] : scripts) {
        const fs::path tool = folder_ / name;
        std::ofstream(tool) << "#!/bin/sh\n" << script;
        fs::permissions(tool, fs::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
}

MisbehavingTools::~MisbehavingTools()
{
    setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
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
