// Reading a file whole, and replacing a file whole or not at all: the new content goes into a
// new file beside the old one, which is renamed into place once it is complete and on disk.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace olv {

class TextOutputStream;

namespace plistfile {

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out);

// Writes `target` through `write`, keeping the old file's permissions and type and creator
// codes. A symbolic link is kept and the file it names replaced. False (and `target`
// untouched) when the new file cannot be created or written, or `write` returns false.
bool ReplaceFile(const std::filesystem::path& target, const std::function<bool(TextOutputStream&)>& write);

// Replaces `target` with a copy of `source`, as ReplaceFile does.
bool ReplaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& target);

// The file begins with `prefix`.
bool BeginsWith(const std::filesystem::path& file, std::string_view prefix);

} // namespace plistfile
} // namespace olv
