#include "tools/olv-plist/buddy_values.h"

#include "base/case_folding.h"
#include "olvander/plist/plist_values.h"
#include "plist/base64.h"
#include "plist/typed_value.h"

#include <ctime>

namespace olv::plisttool {

bool ParseBuddyType(const std::string& name, BuddyType& type)
{
    static const struct {
        const char* name;
        BuddyType type;
    } kTypes[] = {
        { "string", { "string" } },
        { "array", { "array", true, true } },
        { "dict", { "dict", true, false } },
        { "bool", { "boolean" } },
        { "real", { "real" } },
        { "integer", { "integer" } },
        { "date", { "date" } },
        { "data", { "data" } },
    };
    for (const auto& known : kTypes) {
        if (unicode::EqualsIgnoringCase(name, known.name)) {
            type = known.type;
            return true;
        }
    }
    return false;
}

bool BuddyScalarText(const std::string& element, bool given, const std::string& value, std::string& stored)
{
    if (element == "string") {
        stored = value;
        return true;
    }
    if (element == "boolean") {
        // As a Foundation string's boolValue reads it: "true", "YES", "1" are true, and so is any
        // text that begins with one of those letters or a digit other than 0.
        const size_t start = value.find_first_not_of(" \t+-0");
        const char first = start == std::string::npos ? '\0' : value[start];
        const bool yes = given
            && (first == 'Y' || first == 'y' || first == 'T' || first == 't'
                || (first >= '1' && first <= '9'));
        stored = yes ? "true" : "false";
        return true;
    }
    if (element == "integer" || element == "real" || (element == "date" && given)) {
        const typedvalue::Type type = element == "integer" ? typedvalue::Type::Integer
            : element == "real"                            ? typedvalue::Type::Real
                                                           : typedvalue::Type::Date;
        // From -2^63 to 2^64-1, what a property list holds: a text with anything else is refused
        // rather than stored as some other number.
        // An integer given empty is zero, as PlistBuddy takes it.
        const bool zero = !given || (element == "integer" && value.empty());
        const typedvalue::Value read = typedvalue::Read(type, zero ? "0" : value);
        stored = element == "real" && !given ? "0.0" : read.text;
        return read.fault == typedvalue::Fault::None;
    }
    if (element == "date") {
        const std::time_t now = std::time(nullptr);
        std::tm utc {};
        gmtime_r(&now, &utc);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
        stored = buffer;
        return true;
    }
    if (element == "data") {
        // PlistBuddy stores the value's own bytes.
        stored = base64::Encode(given ? value : std::string());
        return true;
    }
    return false;
}

} // namespace olv::plisttool
