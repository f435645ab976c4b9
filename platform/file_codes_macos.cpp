#include "file_codes.h"

#include <cstring>
#include <sys/xattr.h>

namespace olv::platform {
namespace {
// Finder info: 32 bytes, type in bytes 0-3, creator in bytes 4-7.
constexpr const char* kFinderInfo = "com.apple.FinderInfo";
}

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
    return FileCodes{std::string(info, 4), std::string(info + 4, 4)};
}

} // namespace olv::platform
