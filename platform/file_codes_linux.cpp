#include "file_codes.h"

#include <cerrno>
#include <sys/xattr.h>

namespace olv::platform {
namespace {
constexpr const char* kTypeAttribute = "user.mac.type";
constexpr const char* kCreatorAttribute = "user.mac.creator";
constexpr const char* kInvisibleAttribute = "user.mac.invisible";

std::optional<std::string> ReadAttribute(const std::filesystem::path& file, const char* name)
{
    char buffer[64];
    ssize_t n = getxattr(file.c_str(), name, buffer, sizeof buffer);
    if (n < 0)
        return std::nullopt;
    return std::string(buffer, static_cast<size_t>(n));
}
} // namespace

bool SetFileCodes(const std::filesystem::path& file, const FileCodes& codes)
{
    return setxattr(file.c_str(), kTypeAttribute, codes.type.data(), codes.type.size(), 0) == 0
        && setxattr(file.c_str(), kCreatorAttribute, codes.creator.data(), codes.creator.size(), 0) == 0;
}

std::optional<FileCodes> GetFileCodes(const std::filesystem::path& file)
{
    auto type = ReadAttribute(file, kTypeAttribute);
    auto creator = ReadAttribute(file, kCreatorAttribute);
    if (!type || !creator)
        return std::nullopt;
    return FileCodes { *type, *creator };
}

bool SetInvisible(const std::filesystem::path& file, bool invisible)
{
    if (invisible)
        return setxattr(file.c_str(), kInvisibleAttribute, "1", 1, 0) == 0;
    return removexattr(file.c_str(), kInvisibleAttribute) == 0 || errno == ENODATA;
}

bool IsInvisible(const std::filesystem::path& file)
{
    return ReadAttribute(file, kInvisibleAttribute).value_or("") == "1";
}

} // namespace olv::platform
