#include "xml_format.h"

#include "olvander/plist/plist.h"
#include "plist_text.h"
#include "text_output_stream.h"

namespace olv::xmlformat {

PlistTokenizer::Token TopLevelElement(PlistTokenizer& tokens, bool& sawPlist)
{
    sawPlist = false;
    for (;;) {
        PlistTokenizer::Token token = tokens.NextTag();
        if (token.kind == PlistTokenizer::Kind::End)
            return token;
        if (token.kind == PlistTokenizer::Kind::EndTag)
            continue;
        if (!sawPlist && token.kind == PlistTokenizer::Kind::StartTag
            && plisttext::EqualsIgnoringCase(token.name, "plist")) {
            sawPlist = true;
            continue;
        }
        return token;
    }
}

bool Write(const plistDict& root, std::string_view head, TextOutputStream& stream)
{
    stream.Write(head);
    const std::string_view tag = root.isArray() ? "array" : "dict";
    stream.Write("<");
    stream.Write(tag);
    if (root.count() == 0) {
        stream.WriteLine("/>");
    } else {
        stream.WriteLine(">");
        root.Write(stream, 1);
        stream.Write("</");
        stream.Write(tag);
        stream.WriteLine(">");
    }
    stream.WriteLine("</plist>");
    return stream.ok();
}

std::string Write(const plistDict& root, std::string_view head)
{
    std::string text;
    {
        TextOutputStream stream(text);
        Write(root, head, stream);
    }
    return text;
}

std::string Write(const plistDict& root)
{
    static const std::string head = [] {
        const std::vector<std::string>& headers = plist::DefaultHeaders();
        std::string lines;
        for (size_t i = 0; i + 1 < headers.size(); ++i) // all but the "<dict>" line
            lines += headers[i] + "\n";
        return lines;
    }();
    return Write(root, head);
}

ReadResult Read(std::string_view text, plistDict& root)
{
    ReadResult result;
    PlistTokenizer tokens(text);
    bool sawPlist = false;
    const PlistTokenizer::Token top = TopLevelElement(tokens, sawPlist);
    const bool dict
        = top.kind != PlistTokenizer::Kind::End && plisttext::EqualsIgnoringCase(top.name, "dict");
    const bool array
        = top.kind != PlistTokenizer::Kind::End && plisttext::EqualsIgnoringCase(top.name, "array");
    if (!dict && !array) {
        root.Clear(false);
        result.why = top.kind == PlistTokenizer::Kind::End
            ? "it holds no property list"
            : "its top level is a " + std::string(top.name) + ", not a dict or an array";
        return result;
    }
    result.read = true;
    if (top.kind == PlistTokenizer::Kind::StartTag)
        result.end = root.LoadWhole(tokens, root.name(), array, root.parent(), root.rootClass());
    else
        root.Clear(array);
    return result;
}

} // namespace olv::xmlformat
