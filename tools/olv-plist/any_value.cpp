#include "tools/olv-plist/any_value.h"

#include "olvander/plist/binary_format.h"
#include "plist/plist_messages.h"
#include "plist/plist_tokenizer.h"
#include "plist/xml_format.h"
#include "tools/olv-plist/lint.h"
#include "tools/olv-plist/texts.h"

namespace olv::plisttool {
namespace {

using Kind = PlistTokenizer::Kind;

// Where the element that `start` opens ends: after its end tag, or after `start` itself when
// it is empty. npos when it does not end.
size_t ElementEnd(PlistTokenizer& tokens, const PlistTokenizer::Token& start)
{
    const std::string_view text = tokens.buffer();
    if (start.kind == Kind::StartTag) {
        for (PlistTokenizer::Token token = tokens.NextTag(); token.kind != Kind::End;
             token = tokens.NextTag()) {
            if (token.kind == Kind::EndTag && token.name == start.name) {
                const size_t close = text.find('>', token.offset);
                return close == std::string_view::npos ? close : close + 1;
            }
        }
        return std::string_view::npos;
    }
    const size_t close = text.find('>', start.offset);
    return close == std::string_view::npos ? close : close + 1;
}

} // namespace

bool ReadAnyTopLevel(std::string_view bytes, plistDict& tree, bool& lone, std::string& why)
{
    lone = false;
    const LintResult lint = LintXmlOrBinary(bytes);
    if (!lint.ok) {
        why = lint.line > 0 ? plistmessage::Format(kAtLine, { std::to_string(lint.line), lint.why })
                            : lint.why;
        return false;
    }
    if (binaryformat::IsBinary(bytes)) {
        const binaryformat::ReadResult read
            = binaryformat::Read(bytes, tree, binaryformat::TopLevel::AnyValue);
        lone = read.loneValue;
        why = read.why;
        return read.read;
    }
    PlistTokenizer tokens(bytes);
    bool sawPlist = false;
    const PlistTokenizer::Token top = xmlformat::TopLevelElement(tokens, sawPlist);
    std::string text;
    if (top.name != "dict" && top.name != "array") {
        // The lone value as the one element of an array, read by the library's own reader.
        const size_t end = ElementEnd(tokens, top);
        if (end == std::string_view::npos) {
            why = Localized(kLintEndsEarly);
            return false;
        }
        text.append(bytes.substr(0, top.offset))
            .append("<array>")
            .append(bytes.substr(top.offset, end - top.offset))
            .append("</array>")
            .append(bytes.substr(end));
        bytes = text;
        lone = true;
    }
    const xmlformat::ReadResult read = xmlformat::Read(bytes, tree);
    why = read.why;
    return read.read && read.end.kind == plistDict::ReadEnd::Kind::Whole && (!lone || tree.count() == 1);
}

} // namespace olv::plisttool
