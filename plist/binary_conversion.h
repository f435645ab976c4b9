// Binary property lists and the XML text a document reads and writes: converted in-process with
// libplist, or, on macOS, by the system's plutil.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace olv::binaryconversion {

struct XmlText {
    bool converted = false;
    std::string xml;
    std::string why; // when not converted
    bool tooDeep = false; // containers nested past the depth limit were kept empty
};

// The XML text of `bytes`, a binary property list read from `file`.
XmlText ToXml(const std::filesystem::path& file, std::string_view bytes);

// The binary form of the XML text `xml`, to take `file`'s place. False, with `why`, when it has
// none that reads back as the same tree.
bool ToBinary(const std::filesystem::path& file, std::string_view xml, std::string& bytes, std::string& why);

} // namespace olv::binaryconversion
