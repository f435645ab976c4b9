#include "tools/olv-plist/text_input.h"

#include "olvander/plist/openstep_format.h"
#include "plist/plist_messages.h"
#include "tools/olv-plist/input_format.h"
#include "tools/olv-plist/json_reader.h"
#include "tools/olv-plist/texts.h"

namespace olv::plisttool {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether a text neither reader took was meant as JSON: an array, or an object whose first key
// is followed by ':' (old-style text has '=' or ';' there).
bool MeantAsJson(std::string_view text)
{
    size_t at = 0;
    const auto skip = [&text, &at] {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    };
    skip();
    if (at >= text.size() || (text[at] != '[' && text[at] != '{'))
        return false;
    if (text[at++] == '[')
        return true;
    skip();
    if (at >= text.size() || text[at] != '"')
        return false;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\')
            ++at;
    }
    ++at;
    skip();
    return at < text.size() && text[at] == ':';
}

} // namespace

TextRead ReadText(std::string_view bytes, plistDict& tree)
{
    TextRead result;
    if (bytes.empty()) {
        tree.Clear(false);
        return result;
    }
    const openstepformat::ReadResult openStep
        = openstepformat::Read(bytes, tree, openstepformat::TopLevel::AnyValue);
    if (openStep.read) {
        result.read = true;
        result.lone = openStep.loneValue;
        result.tooDeep = openStep.tooDeep;
        return result;
    }
    std::string jsonWhy;
    const std::string_view text = WithoutUtf8Mark(bytes);
    if (ReadJsonValue(text, tree, result.lone, jsonWhy, JsonNull::Kept)) {
        result.read = true;
        result.form = TextRead::Form::Json;
        return result;
    }
    tree.Clear(false);
    result.lone = false;
    result.why = MeantAsJson(text) ? plistmessage::Format(kTextAsJson, { jsonWhy })
                                   : plistmessage::Format(kTextAsOpenStep, { openStep.why });
    return result;
}

} // namespace olv::plisttool
