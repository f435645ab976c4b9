#include "file_codes.h"

#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace olv::platform {
namespace {
// Finder info: 32 bytes, type in bytes 0-3, creator in bytes 4-7.
constexpr const char* kFinderInfo = "com.apple.FinderInfo";
} // namespace

bool SetFileCodes(const std::filesystem::path& file, const FileCodes& codes)
{
    if (codes.type.size() != 4 || codes.creator.size() != 4)
        return false;
    char info[32] = {};
    getxattr(file.c_str(), kFinderInfo, info, sizeof info, 0, 0);
    std::memcpy(info, codes.type.data(), 4);
    std::memcpy(info + 4, codes.creator.data(), 4);
    return setxattr(file.c_str(), kFinderInfo, info, sizeof info, 0, 0) == 0;
}

std::optional<FileCodes> GetFileCodes(const std::filesystem::path& file)
{
    char info[32] = {};
    if (getxattr(file.c_str(), kFinderInfo, info, sizeof info, 0, 0) < 8)
        return std::nullopt;
    return FileCodes { std::string(info, 4), std::string(info + 4, 4) };
}

bool SetInvisible(const std::filesystem::path& file, bool invisible)
{
    struct stat info { };
    if (stat(file.c_str(), &info) != 0)
        return false;
    unsigned int flags = invisible ? (info.st_flags | UF_HIDDEN) : (info.st_flags & ~UF_HIDDEN);
    return chflags(file.c_str(), flags) == 0;
}

bool IsInvisible(const std::filesystem::path& file)
{
    struct stat info { };
    return stat(file.c_str(), &info) == 0 && (info.st_flags & UF_HIDDEN) != 0;
}

} // namespace olv::platform
