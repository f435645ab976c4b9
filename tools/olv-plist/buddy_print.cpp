#include "tools/olv-plist/buddy_print.h"

#include "olvander/plist/plist_values.h"
#include "plist/base64.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace olv::plisttool {
namespace {

std::string Indent(int depth)
{
    return std::string(static_cast<size_t>(depth) * 4, ' ');
}

std::string IntegerText(const std::string& text)
{
    // The file's digits as a number prints them: no sign of plus, no leading zeros.
    char* end = nullptr;
    errno = 0;
    if (!text.empty() && text[0] == '-') {
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0')
            return std::to_string(value);
    } else {
        const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0' && !text.empty())
            return std::to_string(value);
    }
    return text;
}

std::string RealText(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        return text;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string DateText(const std::string& text)
{
    const std::optional<PlistDate> date = PlistDate::FromText(text);
    if (!date)
        return text;
    std::tm utc {};
    utc.tm_year = date->year - 1900;
    utc.tm_mon = date->month - 1;
    utc.tm_mday = date->day;
    utc.tm_hour = date->hour;
    utc.tm_min = date->minute;
    utc.tm_sec = date->second;
    const std::time_t when = timegm(&utc);
    std::tm local {};
    if (!localtime_r(&when, &local))
        return text;
    char buffer[128];
    return std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Z %Y", &local) ? buffer : text;
}

} // namespace

std::string BuddyContainerText(const plistDict& node, int depth)
{
    std::string text = node.isArray() ? "Array {\n" : "Dict {\n";
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        text += Indent(depth + 1);
        if (!node.isArray())
            text += entry.key() + " = ";
        text += BuddyValueOf(entry, depth + 1);
        text += '\n';
    }
    return text + Indent(depth) + "}";
}

std::string BuddyValueOf(const plistDict::Entry& entry, int depth)
{
    if (entry.isContainer())
        return BuddyContainerText(*entry.child(), depth);
    const std::string value = entry.value();
    switch (entry.kind()) {
    case plistDict::Kind::Boolean:
        return value == "true" ? "true" : "false";
    case plistDict::Kind::Integer:
        return IntegerText(value);
    case plistDict::Kind::Real:
        return RealText(value);
    case plistDict::Kind::Date:
        return DateText(value);
    case plistDict::Kind::Data:
        return base64::Decode(value);
    default:
        return value;
    }
}

} // namespace olv::plisttool
