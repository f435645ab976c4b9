// Binary property lists and a document's tree, read and written in-process (binary_format.h).
#pragma once

#include "olvander/plist/binary_format.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace olv::binaryconversion {

// Fills `root` from `bytes`, a binary property list read from `file`.
binaryformat::ReadResult Read(const std::filesystem::path& file, std::string_view bytes, plistDict& root);

// The binary form of the tree under `root`, to take `file`'s place. False, with `why`, when it has
// none that reads back as the same tree.
bool Write(const std::filesystem::path& file, const plistDict& root, std::string& bytes, std::string& why);

} // namespace olv::binaryconversion
