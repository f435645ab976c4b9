// Classic Mac OS type and creator codes of a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace olv::platform {

struct FileCodes {
    std::string type; // four characters, e.g. "TEXT"
    std::string creator; // four characters, e.g. "ttxt"
};

// Sets the codes; false where the file system cannot keep them. On Linux they are the
// extended attributes user.mac.type and user.mac.creator.
bool SetFileCodes(const std::filesystem::path& file, const FileCodes& codes);
std::optional<FileCodes> GetFileCodes(const std::filesystem::path& file);

// The Finder's invisible flag; false where the file system cannot keep it. On Linux it is the
// extended attribute user.mac.invisible.
bool SetInvisible(const std::filesystem::path& file, bool invisible);
bool IsInvisible(const std::filesystem::path& file);

} // namespace olv::platform
