/*
 * Converts the scalars of a binary property list between the texts a tree holds and their binary
 * values: 128-bit integers from and to decimal or "0x" text, reals with nan and inf, UTF-16 code
 * units from and to UTF-8, and dates. A date is seconds since 2001; it becomes a day count plus
 * seconds of the day, and the calendar helpers turn a day count into a civil date and back. A
 * fraction of a second is kept as a string of decimal digits, never as a double, so it is rounded
 * only once. The functions keep no state, so they may be called in any order.
 */
#include "binary_scalars.h"

#include "olvander/plist/plist_values.h"
#include "plist_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace olv::binaryscalars {
namespace {

// The magnitude of -2^127 fits here but not in the signed type, so signs are applied only at the
// end.
__extension__ using Uint128 = unsigned __int128;

// 2001-01-01T00:00:00Z, where binary property lists count their dates from, in Unix seconds.
constexpr int64_t kEpoch2001 = 978307200;
constexpr int64_t kSecondsPerDay = 86400;
// A million years either way: every such date's whole seconds and fraction are exact in a double.
constexpr double kFarthestDate = 3.2e13;

// Only these four ASCII blanks are trimmed; other control or Unicode spaces stay and make a parse
// fail.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// ---- Calendar (proleptic Gregorian, any year)

int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    // Counts years from March, so a leap day falls at the end of its year; January 2001 becomes
    // month 11 of year 2000.
    year -= month <= 2;
    // Floor division, so negative years fall in the era below; an era is 400 years, or 146097
    // days.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Days since March 1 follow the 30/31 pattern: April (shifted month 1) gives (153+2)/5 = 31.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant puts 1970-01-01 at day 0: year 1969, era 4, yearOfEra 369, dayOfYear 306,
    // dayOfEra 135080, and 4*146097 + 135080 = 719468.
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    // Inverts DaysFromCivil, shifting so that day 0 is 0000-03-01.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out a leap day every 4 years, puts back one every 100 years and takes out one at the
    // last day of the era; then it divides by 365 to get yearOfEra.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    // January and February belong to the next civil year, which undoes the shift made in
    // DaysFromCivil.
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

// The month must already be in 1..12, because it indexes kDays; DateSeconds checks the range
// first.
unsigned DaysInMonth(int64_t year, unsigned month)
{
    static constexpr unsigned kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The remainder truncates toward zero, but a zero remainder means the same for negative years;
    // year -4 is leap.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// 1 - 0.digits, as digits (no trailing zeros in, none out).
std::string Complement(std::string_view digits)
{
    // Callers pass at least one digit, and the last one is not zero, so 10 minus it is at most 9.
    // For example, "25" gives "75", because 1 - 0.25 = 0.75.
    std::string out(digits);
    const size_t last = out.size() - 1;
    for (size_t i = 0; i < last; ++i)
        out[i] = static_cast<char>('9' - (out[i] - '0'));
    out[last] = static_cast<char>('0' + 10 - (out[last] - '0'));
    return out;
}

// Reads digits at `at` and advances it. A count of 0 takes any run of 1 to 9 digits; any other
// count needs exactly that many. Each failure returns false.
bool Digits(std::string_view text, size_t& at, size_t count, int64_t& value)
{
    value = 0;
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && (count == 0 || at - start < count)) {
        // Ten or more digits fail, which keeps `value` small and rejects a year too long to check.
        if (at - start >= 9)
            return false;
        value = value * 10 + (text[at++] - '0');
    }
    return at > start && (count == 0 || at - start == count);
}

// One UTF-16 code unit, high byte first.
void AppendUnit(unsigned unit, std::string& out)
{
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
}

} // namespace

// The digits are written backwards from the end of the buffer. 2^127 has 39 digits, so 48 bytes
// hold them and a sign.
std::string IntegerText(Int128 value)
{
    char digits[48];
    char* at = digits + sizeof digits;
    // The negation is done in unsigned arithmetic, so the most negative value gives 2^127 without
    // overflow.
    Uint128 magnitude = value < 0 ? Uint128(0) - static_cast<Uint128>(value) : static_cast<Uint128>(value);
    while (magnitude > UINT64_MAX) {
        *--at = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    }
    // The rest in 64 bits, whose division is far cheaper.
    auto low = static_cast<uint64_t>(magnitude);
    // A do-while loop, so zero still gives "0".
    do {
        *--at = static_cast<char>('0' + static_cast<int>(low % 10));
        low /= 10;
    } while (low != 0);
    if (value < 0)
        *--at = '-';
    return std::string(at, digits + sizeof digits);
}

std::optional<Int128> ParseInteger(std::string_view text)
{
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // "0x" needs at least one character after it; a bare "0x" stays decimal and fails on the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    // The bound on the magnitude is 2^127 for a negative number and 2^127-1 otherwise.
    const Uint128 limit = (Uint128(1) << 127) - (negative ? 0 : 1);
    // magnitude * base + digit <= limit, without a division per digit.
    const Uint128 most = limit / base;
    // In base 10, with the positive limit ...105727, `most` is ...10572 and lastDigit is 7.
    const auto lastDigit = static_cast<unsigned>(limit - most * base);
    Uint128 magnitude = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        if (magnitude > most || (magnitude == most && digit > lastDigit))
            return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    // A magnitude of 2^127, negated and cast, becomes the most negative Int128.
    return negative ? static_cast<Int128>(Uint128(0) - magnitude) : static_cast<Int128>(magnitude);
}

std::optional<double> ParseReal(std::string_view text)
{
    text = Trimmed(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (plisttext::EqualsIgnoringCase(body, "nan"))
        return negative ? -std::numeric_limits<double>::quiet_NaN()
                        : std::numeric_limits<double>::quiet_NaN();
    if (plisttext::EqualsIgnoringCase(body, "inf") || plisttext::EqualsIgnoringCase(body, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // A second sign, as in "-+1" or "--1", is rejected before from_chars sees it.
    if (body.empty() || body[0] == '-' || body[0] == '+')
        return std::nullopt;
    double value = 0;
    auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    // The whole body must be a number: "1.5x" fails.
    if (result.ptr != body.data() + body.size())
        return std::nullopt;
    // On this error from_chars leaves `value` untouched, so the value is worked out again from the
    // text.
    if (result.ec == std::errc::result_out_of_range)
        value = plistnumber::TextToDouble(body); // saturates, as readers do
    else if (result.ec != std::errc())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::string> DateText(double seconds)
{
    // Past this bound, the whole seconds and their fraction could not both be exact.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kFarthestDate)
        return std::nullopt;
    // Takes the floor, so -0.5 gives the whole second -1 with the fraction .5 above it.
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    std::string fraction;
    if (static_cast<double>(whole) != seconds) {
        // The shortest decimal that reads back as `seconds`, its digits after the point counted
        // up from the whole second below.
        // Room for the longest: a value near zero has over a thousand digits after the point.
        char shortest[1200];
        // Fixed notation with no precision is the shortest form that reads back as the same
        // double.
        const auto written
            = std::to_chars(shortest, shortest + sizeof shortest, seconds, std::chars_format::fixed);
        if (written.ec != std::errc())
            return std::nullopt;
        const std::string_view decimal(shortest, static_cast<size_t>(written.ptr - shortest));
        const size_t point = decimal.find('.');
        if (point != std::string_view::npos) {
            const std::string_view digits = decimal.substr(point + 1);
            // to_chars writes -0.25 as "-0.25". Counted up from the whole second -1, the fraction
            // is 0.75, so the digits become "75".
            fraction = seconds < 0 ? Complement(digits) : std::string(digits);
        }
    }
    const int64_t unix = whole + kEpoch2001;
    int64_t days = unix / kSecondsPerDay;
    int64_t rest = unix % kSecondsPerDay;
    // Floor division for times before 1970: unix -1 gives day -1 at 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    // "[-]YYYY-MM-DDTHH:MM:SS", the year of four digits or more; by hand, as a file may hold
    // hundreds of thousands of dates.
    char text[40];
    char* at = text;
    if (year < 0)
        *at++ = '-';
    const auto absolute = static_cast<uint64_t>(year < 0 ? -year : year);
    char digits[24];
    size_t count = 0;
    // Pads to at least four digits, so year 0 prints as "0000" and year 12345 keeps all five
    // digits.
    for (uint64_t y = absolute; y > 0 || count < 4; y /= 10)
        digits[count++] = static_cast<char>('0' + y % 10);
    while (count > 0)
        *at++ = digits[--count];
    // Writes the separator, then exactly two digits; each value passed is below 100.
    const auto two = [&at](unsigned value, char before) {
        *at++ = before;
        *at++ = static_cast<char>('0' + value / 10);
        *at++ = static_cast<char>('0' + value % 10);
    };
    two(month, '-');
    two(day, '-');
    two(static_cast<unsigned>(rest / 3600), 'T');
    two(static_cast<unsigned>(rest / 60 % 60), ':');
    two(static_cast<unsigned>(rest % 60), ':');
    std::string out(text, static_cast<size_t>(at - text));
    if (!fraction.empty())
        out += "." + fraction;
    out += 'Z';
    return out;
}

std::optional<double> DateSeconds(std::string_view text)
{
    text = Trimmed(text);
    size_t at = 0;
    // Only a minus sign is taken; a leading '+' makes the year parse fail.
    const bool negative = !text.empty() && text[0] == '-';
    at += negative;
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    int64_t hour = 0;
    int64_t minute = 0;
    int64_t second = 0;
    std::string_view fraction;
    if (!Digits(text, at, 0, year) || at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, month)
        || at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, day))
        return std::nullopt;
    // Without a time part, the date stands for midnight.
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        ++at;
        if (!Digits(text, at, 2, hour) || at >= text.size() || text[at++] != ':'
            || !Digits(text, at, 2, minute) || at >= text.size() || text[at++] != ':'
            || !Digits(text, at, 2, second))
            return std::nullopt;
        if (at < text.size() && text[at] == '.') {
            const size_t from = ++at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            fraction = text.substr(from, at - from);
            if (fraction.empty())
                return std::nullopt;
        }
    }
    if (at < text.size() && text[at] == 'Z')
        ++at;
    if (negative)
        year = -year;
    // The month range is checked before DaysInMonth is called, and the short-circuit of || guards
    // its table index.
    if (at != text.size() || year > 1000000 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, static_cast<unsigned>(month)) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t whole
        = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kSecondsPerDay
        + hour * 3600 + minute * 60 + second - kEpoch2001;
    // Trailing zeros go, so "x.500" equals "x.5" and the digits meet Complement's rule.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    if (fraction.empty())
        return static_cast<double>(whole);
    // The decimal whole + 0.fraction, rounded once.
    std::string decimal = whole >= 0 ? std::to_string(whole) + "." + std::string(fraction)
                                     : "-" + std::to_string(-whole - 1) + "." + Complement(fraction);
    double value = 0;
    // The text is always a valid decimal, so its result is not checked.
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    return value;
}

void AppendUtf8(const unsigned char* units, size_t count, std::string& out)
{
    for (size_t i = 0; i < count; ++i) {
        unsigned code = static_cast<unsigned>(units[2 * i] << 8 | units[2 * i + 1]);
        // A high surrogate joins only with a low one right after it; otherwise it is encoded alone
        // below.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < count) {
            const unsigned low = static_cast<unsigned>(units[2 * i + 2] << 8 | units[2 * i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A lone surrogate (0xD800 to 0xDFFF) goes through the three-byte branch.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

std::optional<size_t> AppendUtf16(std::string_view text, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t units = 0;
    bool afterHighSurrogate = false;
    for (size_t i = 0; i < n;) {
        const unsigned lead = p[i];
        unsigned code = 0;
        size_t length = 0;
        unsigned least = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            code = lead & 0x1F;
            length = 2;
            least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            code = lead & 0x0F;
            length = 3;
            least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            code = lead & 0x07;
            length = 4;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > n)
            return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return std::nullopt;
            code = code << 6 | (p[i + k] & 0x3F);
        }
        // `least` rejects overlong forms, such as 0xE0 0x80 0x80 for zero.
        if (code < least || code > 0x10FFFF)
            return std::nullopt;
        // A pair spelt as two lone halves would read back joined: not a text the reader gives.
        const bool low = code >= 0xDC00 && code < 0xE000;
        // A lone high surrogate followed by a lone low one is refused, because AppendUtf8 would
        // read the pair back as one character.
        if (low && afterHighSurrogate)
            return std::nullopt;
        afterHighSurrogate = code >= 0xD800 && code < 0xDC00;
        if (code >= 0x10000) {
            AppendUnit(0xD800 + ((code - 0x10000) >> 10), out);
            AppendUnit(0xDC00 + ((code - 0x10000) & 0x3FF), out);
            units += 2;
        } else {
            AppendUnit(code, out);
            ++units;
        }
        i += length;
    }
    // The count is the number of UTF-16 units, which is the length a UTF-16 string's marker gives,
    // not the number of bytes.
    return units;
}

std::string EntryPath(const plistDict& node, std::string_view key)
{
    std::vector<const std::string*> names;
    // Collects the names from `node` up to the root, but not the root itself, which has no parent.
    for (const plistDict* at = &node; at && at->parent(); at = at->parent())
        names.push_back(&at->name());
    std::string path;
    // The top name comes first, each followed by ':'.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += **it + ":";
    path += key;
    // An empty path, which only the empty key of the root gives, is shown as a pair of quotes.
    return path.empty() ? "\"\"" : path;
}

} // namespace olv::binaryscalars
