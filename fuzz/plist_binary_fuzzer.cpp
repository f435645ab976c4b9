// Any bytes through the binary converter: reading must never crash, hang or leak; a tree it reads
// is written in a binary form that reads back as the same tree, or refused, and goes through the
// XML writer and reader as the same tree.
#include "plist/binary_format.h"
#include "plist/xml_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The tree written as the writer writes it: equal texts, equal trees.
std::string Text(const olv::plistDict& root)
{
    return olv::xmlformat::Write(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    olv::plistDict tree;
    const olv::binaryformat::ReadResult read = olv::binaryformat::Read(input, tree);
    if (!read.read)
        return 0;
    const std::string text = Text(tree);

    std::string bytes;
    std::string why;
    // A tree libplist read may still hold what it cannot write back the same (bytes that are no
    // UTF-8 in a string): refusing is right, changing it is not.
    const bool written = olv::binaryformat::Write(tree, bytes, why);
    olv::plistDict again;
    if (written && (!olv::binaryformat::Read(bytes, again).read || Text(again) != text)) {
        std::fprintf(stderr, "the binary written does not read back as the tree\n");
        std::abort();
    }
    olv::plistDict fromXml;
    const olv::xmlformat::ReadResult xml = olv::xmlformat::Read(text, fromXml);
    if (!xml.read || Text(fromXml) != text) {
        std::fprintf(stderr, "the XML written does not read back as the tree\n%s\n", text.c_str());
        std::abort();
    }
    return 0;
}
