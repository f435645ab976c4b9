// Any bytes through the binary reader: reading must never crash, hang or leak; a tree it reads is
// written in a binary form that reads back as the same tree (written again, the same bytes), and
// goes through the XML writer and reader as the same tree.
#include "olvander/plist/binary_format.h"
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
    const olv::binaryformat::ReadResult read
        = olv::binaryformat::Read(input, tree, olv::binaryformat::TopLevel::AnyValue);
    if (!read.read)
        return 0;
    const std::string text = Text(tree);

    std::string bytes;
    std::string why;
    // Whatever the reader keeps, the writer can write.
    if (!olv::binaryformat::Write(tree, bytes, why)) {
        std::fprintf(stderr, "a tree read is not written: %s\n", why.c_str());
        std::abort();
    }
    olv::plistDict again;
    std::string twice;
    if (!olv::binaryformat::Read(bytes, again).read || Text(again) != text
        || !olv::binaryformat::Write(again, twice, why) || twice != bytes) {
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
