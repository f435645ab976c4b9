#include "value_text.h"

#include <charconv>

namespace olv::valuetext {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsBase64Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '+' || c == '/';
}

bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i])
            return false;
    }
    return true;
}

// `count` decimal digits at `at`, as a number; -1 when they are not all digits.
int Digits(std::string_view text, size_t at, size_t count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<IntegerText> ReadInteger(std::string_view text)
{
    IntegerText integer;
    bool minus = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        minus = text[0] == '-';
        integer.plus = !minus;
        text.remove_prefix(1);
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        integer.hex = true;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        if (!(integer.hex ? IsHexDigit(c) : IsDigit(c)))
            return std::nullopt;
    }
    const size_t first = text.find_first_not_of('0');
    integer.digits = first == std::string_view::npos ? text.substr(text.size() - 1) : text.substr(first);
    integer.negative = minus && integer.digits != "0";
    return integer;
}

bool FitsPlistInteger(const IntegerText& integer)
{
    if (integer.hex) {
        if (integer.digits.size() != 16)
            return integer.digits.size() < 16;
        return !integer.negative || integer.digits <= "8000000000000000"; // -2^63 at most
    }
    const std::string_view limit = integer.negative ? "9223372036854775808" : "18446744073709551615";
    return integer.digits.size() < limit.size()
        || (integer.digits.size() == limit.size() && integer.digits <= limit);
}

bool IsDecimalReal(std::string_view text)
{
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    size_t at = 0;
    size_t digits = 0;
    while (at < text.size() && IsDigit(text[at]))
        ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at, ++digits;
    }
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        const size_t exponent = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        if (at == exponent)
            return false;
    }
    return at == text.size();
}

bool IsReal(std::string_view text)
{
    if (IsDecimalReal(text))
        return true;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    return EqualsIgnoringAsciiCase(text, "inf") || EqualsIgnoringAsciiCase(text, "infinity")
        || EqualsIgnoringAsciiCase(text, "nan");
}

bool IsCalendarDate(int64_t year, int month, int day, int hour, int minute, int second)
{
    if (month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return false;
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsDate(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    size_t yearDigits = 0;
    while (yearDigits < text.size() && IsDigit(text[yearDigits]))
        ++yearDigits;
    // Years of more digits than any calendar needs are checked as the year 2000 would be: only
    // whether they are leap years depends on them, and on their last four digits alone.
    if (yearDigits < 4)
        return false;
    int64_t year = 0;
    std::from_chars(text.data() + yearDigits - 4, text.data() + yearDigits, year);
    if (negative)
        year = -year;
    text.remove_prefix(yearDigits);
    // -MM-DDTHH:MM:SS
    if (text.size() < 15 || text[0] != '-' || text[3] != '-' || text[6] != 'T' || text[9] != ':'
        || text[12] != ':')
        return false;
    const int month = Digits(text, 1, 2);
    const int day = Digits(text, 4, 2);
    const int hour = Digits(text, 7, 2);
    const int minute = Digits(text, 10, 2);
    const int second = Digits(text, 13, 2);
    if (month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0
        || !IsCalendarDate(year, month, day, hour, minute, second))
        return false;
    text.remove_prefix(15);
    if (!text.empty() && text[0] == '.') {
        size_t at = 1;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        if (at == 1)
            return false;
        text.remove_prefix(at);
    }
    return text == "Z";
}

bool IsBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return false;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsBase64Letter(text[i]))
            return false;
    }
    return true;
}

} // namespace olv::valuetext
