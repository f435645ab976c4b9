// In-process, through the tree: libplist's nodes on one side, the library's own XML reader and
// writer on the other, so that every value comes through exactly.
#include "binary_conversion.h"

#include "binary_format.h"
#include "xml_format.h"

namespace olv::binaryconversion {

XmlText ToXml(const std::filesystem::path& /*file*/, std::string_view bytes)
{
    XmlText result;
    plistDict root;
    const binaryformat::ReadResult read = binaryformat::Read(bytes, root);
    if (!read.read) {
        result.why = read.why;
        return result;
    }
    result.converted = true;
    result.tooDeep = read.tooDeep;
    result.xml = xmlformat::Write(root);
    return result;
}

bool ToBinary(
    const std::filesystem::path& /*file*/, std::string_view xml, std::string& bytes, std::string& why)
{
    plistDict root;
    const xmlformat::ReadResult read = xmlformat::Read(xml, root);
    if (!read.read) {
        why = read.why;
        return false;
    }
    if (read.end.kind != plistDict::ReadEnd::Kind::Whole) {
        why = "its text was not read whole";
        return false;
    }
    return binaryformat::Write(root, bytes, why);
}

} // namespace olv::binaryconversion
