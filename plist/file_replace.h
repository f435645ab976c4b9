// Replacing a file whole or not at all. The new content goes into a private file beside the old
// one, which takes the old one's place once it is complete and on disk; a file with several hard
// links is instead rewritten in place from that finished copy, so that every name sees the new
// content. What the file is stays: its owner and group (where the caller may set them), its
// permissions, its extended attributes (type and creator codes among them) and its access
// control list; a symbolic link stays a link, and the file it names is replaced.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace olv {

class TextOutputStream;

namespace plistfile {

// Writes `target` through `write`. Refused, with the old file untouched, when the caller could
// not open the old file for writing or it is not a regular file; false too when the new content
// cannot be written whole, or `write` returns false. `why` (when given) then says why.
bool ReplaceFile(const std::filesystem::path& target, const std::function<bool(TextOutputStream&)>& write,
    std::string* why = nullptr);

// The same with `bytes` as the new content.
bool ReplaceWithBytes(
    const std::filesystem::path& target, std::string_view bytes, std::string* why = nullptr);

} // namespace plistfile
} // namespace olv
