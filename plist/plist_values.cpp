#include "olvander/plist/plist_values.h"

#include "value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace olv {
namespace {

bool ReadDigits(std::string_view text, size_t at, size_t count, int32_t& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The leading hexadecimal number of `part`, as the framework's conversion reads it.
uint8_t HexByte(std::string_view part)
{
    int value = 0;
    for (char c : part) {
        int digit = HexDigit(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return static_cast<uint8_t>(value);
}

std::string_view Clamp(std::string_view text, size_t from, size_t count)
{
    return from >= text.size() ? std::string_view() : text.substr(from, count);
}

} // namespace

PlistDate PlistDate::Now()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec };
}

std::optional<PlistDate> PlistDate::FromText(std::string_view text)
{
    PlistDate date;
    if (!ReadDigits(text, 0, 4, date.year) || text.size() < 10 || text[4] != '-' || text[7] != '-'
        || !ReadDigits(text, 5, 2, date.month) || !ReadDigits(text, 8, 2, date.day))
        return std::nullopt;
    date.hour = date.minute = date.second = 0;
    if (text.size() > 10
        && ((text[10] != ' ' && text[10] != 'T') || text.size() < 19 || text[13] != ':' || text[16] != ':'
            || !ReadDigits(text, 11, 2, date.hour) || !ReadDigits(text, 14, 2, date.minute)
            || !ReadDigits(text, 17, 2, date.second)))
        return std::nullopt;
    if (text.size() > 10) {
        // A fraction of a second (what a binary file's date may hold) is passed over.
        size_t end = 19;
        if (end < text.size() && text[end] == '.' && text[10] == 'T') {
            const size_t digits = ++end;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            if (end == digits || end + 1 != text.size())
                return std::nullopt;
        }
        if (text.size() != end && (text.size() != end + 1 || text[end] != 'Z'))
            return std::nullopt;
    }
    if (!valuetext::IsCalendarDate(date.year, date.month, date.day, date.hour, date.minute, date.second))
        return std::nullopt;
    return date;
}

std::string PlistDate::SQLDateTime() const
{
    char buffer[64];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

std::string PlistDate::PlistDateTime() const
{
    char buffer[64];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour, minute, second);
    return buffer;
}

std::optional<std::string> FileDateText(std::string_view stored)
{
    // XML readers (Apple's, Python's) take whole seconds only: the fraction a binary file's date
    // holds is dropped, as their writers drop it.
    const size_t point = stored.find('.');
    if (point == 19 && stored.size() > 21 && stored[10] == 'T' && stored.back() == 'Z'
        && PlistDate::FromText(stored))
        return std::string(stored.substr(0, 19)) + "Z";
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (stored.size() != kShape.size())
        return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i) {
        bool digit = stored[i] >= '0' && stored[i] <= '9';
        if (kShape[i] == '0' ? !digit : stored[i] != kShape[i])
            return std::nullopt;
    }
    std::string date(stored);
    date[10] = 'T';
    date += 'Z';
    return date;
}

bool PlistDate::operator==(const PlistDate& other) const
{
    return year == other.year && month == other.month && day == other.day && hour == other.hour
        && minute == other.minute && second == other.second;
}

std::string PlistColor::Hex() const
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", red, green, blue);
    return buffer;
}

PlistColor PlistColor::FromHex(std::string_view text)
{
    std::string_view last = text.size() >= 2 ? text.substr(text.size() - 2) : text;
    return { HexByte(Clamp(text, 0, 2)), HexByte(Clamp(text, 2, 2)), HexByte(last) };
}

bool PlistColor::operator==(const PlistColor& other) const
{
    return red == other.red && green == other.green && blue == other.blue;
}

namespace plistnumber {

std::string IntegerText(double value)
{
    if (std::isnan(value))
        return "0";
    double rounded = std::round(value);
    // 2^63 is the first double beyond the 64-bit range.
    if (rounded >= 9223372036854775808.0)
        return std::to_string(std::numeric_limits<int64_t>::max());
    if (rounded < -9223372036854775808.0)
        return std::to_string(std::numeric_limits<int64_t>::min());
    return std::to_string(static_cast<int64_t>(rounded));
}

std::string OneDecimalText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    double rounded = std::round(value * 10.0) / 10.0;
    if (std::isinf(rounded)) // value * 10 overflowed; such a value has no fraction anyway
        rounded = value;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.0"
    // to_chars, unlike printf, ignores the locale's decimal separator.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

std::string DoubleText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double TextToDouble(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    double value = 0;
    auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone beyond the double range; the conversion saturates:
        // a huge exponent gives infinity, a tiny one zero.
        std::string_view number(text.data() + at, static_cast<size_t>(result.ptr - (text.data() + at)));
        bool negative = !number.empty() && number[0] == '-';
        size_t e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    return result.ec == std::errc() ? value : 0.0;
}

int32_t DoubleToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace plistnumber
} // namespace olv
