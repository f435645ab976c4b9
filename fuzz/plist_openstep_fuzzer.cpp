// Any bytes through the old-style text reader: it must never crash, hang or leak; a refusal
// leaves an empty dict and names a line and column; a tree it reads goes through the XML writer
// and reader as the same tree, is written back into its own bytes unchanged, edited is written
// into them as a text that reads back as the edited tree, and written anew reads back as the
// same tree.
#include "olvander/plist/openstep_format.h"
#include "plist/openstep_writer.h"
#include "plist/xml_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s\n%s\n", what, text.c_str());
    std::abort();
}

// The first dict or array among `node`'s entries, if any.
olv::plistDict* FirstContainer(olv::plistDict& node)
{
    for (int32_t i = 0; i < node.count(); ++i) {
        if (olv::plistDict* child = node.EntryAt(i).child())
            return child;
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace openstep = olv::openstepformat;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    olv::plistDict tree;
    openstep::Layout layout;
    const openstep::ReadResult read = openstep::Read(input, tree, openstep::TopLevel::AnyValue, &layout);
    if (!read.read) {
        if (tree.isArray() || tree.count() != 0 || read.why.rfind("line ", 0) != 0)
            Fail("a refusal left a tree behind or named no place:", read.why);
        return 0;
    }
    const std::string text = olv::xmlformat::Write(tree);
    olv::plistDict fromXml;
    const olv::xmlformat::ReadResult xml = olv::xmlformat::Read(text, fromXml);
    if (!xml.read || olv::xmlformat::Write(fromXml) != text)
        Fail("the XML written does not read back as the tree", text);
    if (read.loneValue || read.tooDeep)
        return 0;
    std::string spliced;
    std::string why;
    if (!openstep::Splice(tree, input, layout, spliced, why) || spliced != input)
        Fail("the unchanged tree is not written back as the bytes it was read from", why + "\n" + spliced);
    // Edited at the top and in its first container, it is written into its bytes as a text that
    // reads back as the edited tree: kept containers beside changed ones, in both walks.
    {
        olv::plistDict edited;
        openstep::Layout editedLayout;
        openstep::Read(input, edited, openstep::TopLevel::AnyValue, &editedLayout);
        for (olv::plistDict* node : { &edited, FirstContainer(edited) }) {
            if (node && node->isArray())
                node->AppendString("fuzz");
            else if (node)
                node->SetString("fuzz", "v");
        }
        std::string written;
        olv::plistDict back;
        if (!openstep::Splice(edited, input, editedLayout, written, why)
            || !openstep::Read(written, back).read
            || olv::xmlformat::Write(back) != olv::xmlformat::Write(edited))
            Fail("the edited tree is not written into its bytes as a text that reads back as it", written);
    }
    // Typed values are written as strings: only trees without them read back the same.
    if (input.find("<*") != std::string_view::npos)
        return 0;
    std::string fresh;
    olv::plistDict again;
    if (!openstep::Write(tree, fresh, why) || !openstep::Read(fresh, again).read
        || olv::xmlformat::Write(again) != text)
        Fail("the text written anew does not read back as the tree", fresh);
    return 0;
}
