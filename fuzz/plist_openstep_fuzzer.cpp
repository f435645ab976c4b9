// Any bytes through the old-style text reader: it must never crash, hang or leak; a refusal
// leaves an empty dict and names a line and column; a tree it reads goes through the XML writer
// and reader as the same tree.
#include "plist/openstep_format.h"
#include "plist/xml_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    olv::plistDict tree;
    const olv::openstepformat::ReadResult read
        = olv::openstepformat::Read(input, tree, olv::openstepformat::TopLevel::AnyValue);
    if (!read.read) {
        if (tree.isArray() || tree.count() != 0 || read.why.rfind("line ", 0) != 0) {
            std::fprintf(stderr, "a refusal left a tree behind or named no place: %s\n", read.why.c_str());
            std::abort();
        }
        return 0;
    }
    const std::string text = olv::xmlformat::Write(tree);
    olv::plistDict fromXml;
    const olv::xmlformat::ReadResult xml = olv::xmlformat::Read(text, fromXml);
    if (!xml.read || olv::xmlformat::Write(fromXml) != text) {
        std::fprintf(stderr, "the XML written does not read back as the tree\n%s\n", text.c_str());
        std::abort();
    }
    return 0;
}
