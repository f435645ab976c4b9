/*
 * Read turns the text of one value into a Value of the requested type, with its text rewritten
 * into a single spelling so that equal values compare equal as text. Text that does not parse as
 * the type sets a fault rather than throwing. Rules changes how integers and booleans are
 * accepted.
 */
#include "typed_value.h"

#include "base64.h"
#include "plist_text.h"
#include "value_text.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace olv::typedvalue {
namespace {

void ReadInteger(std::string_view text, const Rules& rules, Value& value)
{
    const std::optional<valuetext::IntegerText> integer = valuetext::ReadInteger(text);
    // Hex spellings are refused, as are integers outside the plist integer range.
    if (!integer || integer->hex || !valuetext::FitsPlistInteger(*integer)) {
        value.fault = Fault::NotAnInteger;
        return;
    }
    value.text = (integer->negative ? "-" : "") + std::string(integer->digits);
    value.number = std::strtod(value.text.c_str(), nullptr);
    // Under integerThroughDouble, an integer whose digits the double cannot hold is refused. For
    // example, 9007199254740993 becomes 9007199254740992 after strtod, so its text would not
    // match.
    if (rules.integerThroughDouble && plistnumber::IntegerText(value.number) != value.text)
        value.fault = Fault::NotAnInteger;
}

void ReadReal(std::string_view text, Value& value)
{
    if (valuetext::IsDecimalReal(text)) {
        value.number = std::strtod(std::string(text).c_str(), nullptr);
        // Refuses values that overflow strtod to infinity, such as 1e400.
        if (std::isfinite(value.number)) {
            value.text = plistnumber::DoubleText(value.number);
            return;
        }
    }
    value.fault = Fault::NotAReal;
}

void ReadBoolean(std::string_view text, const Rules& rules, Value& value)
{
    const auto isOneOf = [text](std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (plisttext::EqualsIgnoringCase(text, word))
                return true;
        }
        return false;
    };
    // Under anyTextIsBoolean nothing faults. Only "yes" or "true", in any case, gives true; any
    // other text, "1" included, gives false.
    if (rules.anyTextIsBoolean)
        value.flag = isOneOf({ "yes", "true" });
    else if (isOneOf({ "true", "yes", "1" }))
        value.flag = true;
    else if (!isOneOf({ "false", "no", "0" }))
        value.fault = Fault::NotABoolean;
    // The text is set to "true" or "false" even when a fault was recorded.
    value.text = value.flag ? "true" : "false";
}

} // namespace

std::string_view TypeName(Type type)
{
    switch (type) {
    case Type::String:
        break;
    case Type::Integer:
        return "integer";
    case Type::Real:
        return "real";
    case Type::Boolean:
        return "boolean";
    case Type::Date:
        return "date";
    case Type::Data:
        return "data";
    }
    // String, and any value outside the listed cases, ends here.
    return "string";
}

Value Read(Type type, std::string_view text, const Rules& rules)
{
    Value value;
    value.type = type;
    switch (type) {
    case Type::String:
        value.text = text;
        break;
    case Type::Integer:
        ReadInteger(text, rules, value);
        break;
    case Type::Real:
        ReadReal(text, value);
        break;
    case Type::Boolean:
        ReadBoolean(text, rules, value);
        break;
    case Type::Date:
        if (const std::optional<PlistDate> date = PlistDate::FromText(text)) {
            value.date = *date;
            // The date's text is replaced by PlistDateTime's spelling of the parsed date.
            value.text = date->PlistDateTime();
        } else {
            value.fault = Fault::NotADate;
        }
        break;
    case Type::Data:
        // One spelling of the bytes, so equal data compares equal as text.
        if (valuetext::IsBase64(text))
            value.text = base64::Encode(base64::Decode(text));
        else
            value.fault = Fault::NotBase64;
        break;
    }
    return value;
}

} // namespace olv::typedvalue
