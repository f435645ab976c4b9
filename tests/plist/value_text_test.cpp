// The checks of integer, real, date and Base64 texts: what each takes and refuses, at the edges,
// and at lengths a recursive matcher could not take.
#include "olvander/plist/plist_values.h"
#include "plist/value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace olv::valuetext {
namespace {

TEST(ValueText, Integers)
{
    const struct {
        std::string text;
        bool valid;
        bool negative;
        bool hex;
        std::string digits;
        bool fits;
    } rows[] = {
        { "0", true, false, false, "0", true },
        { "-0", true, false, false, "0", true },
        { "+007", true, false, false, "7", true },
        { "-42", true, true, false, "42", true },
        { "0x1F", true, false, true, "1F", true },
        { "-0X00ff", true, true, true, "ff", true },
        { "18446744073709551615", true, false, false, "18446744073709551615", true },
        { "18446744073709551616", true, false, false, "18446744073709551616", false },
        { "-9223372036854775808", true, true, false, "9223372036854775808", true },
        { "-9223372036854775809", true, true, false, "9223372036854775809", false },
        { "0xFFFFFFFFFFFFFFFF", true, false, true, "FFFFFFFFFFFFFFFF", true },
        { "0x10000000000000000", true, false, true, "10000000000000000", false },
        { "-0x8000000000000000", true, true, true, "8000000000000000", true },
        { "-0x8000000000000001", true, true, true, "8000000000000001", false },
        { "", false, false, false, "", false },
        { "-", false, false, false, "", false },
        { "+", false, false, false, "", false },
        { "0x", false, false, false, "", false },
        { "1.0", false, false, false, "", false },
        { " 1", false, false, false, "", false },
        { "1 ", false, false, false, "", false },
        { "--1", false, false, false, "", false },
        { "0xg", false, false, false, "", false },
        { "1e3", false, false, false, "", false },
        { "٣", false, false, false, "", false },
        { std::string(200000, '9'), true, false, false, std::string(200000, '9'), false },
        { "-" + std::string(200000, '0'), true, false, false, "0", true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        const std::optional<IntegerText> integer = ReadInteger(row.text);
        ASSERT_EQ(integer.has_value(), row.valid);
        if (!integer)
            continue;
        EXPECT_EQ(integer->negative, row.negative);
        EXPECT_EQ(integer->hex, row.hex);
        EXPECT_EQ(integer->digits, row.digits);
        EXPECT_EQ(FitsPlistInteger(*integer), row.fits);
    }
}

TEST(ValueText, Reals)
{
    const struct {
        std::string text;
        bool real;
        bool decimal;
    } rows[] = {
        { "1", true, true },
        { "-1.5", true, true },
        { "+.5", true, true },
        { "5.", true, true },
        { "1e10", true, true },
        { "1.5E-3", true, true },
        { "inf", true, false },
        { "-Infinity", true, false },
        { "NaN", true, false },
        { "", false, false },
        { ".", false, false },
        { "e5", false, false },
        { "1e", false, false },
        { "1e+", false, false },
        { "1.2.3", false, false },
        { " 1", false, false },
        { "0x1p3", false, false },
        { "infinit", false, false },
        { "1,5", false, false },
        { std::string(100000, '7') + "." + std::string(100000, '1'), true, true },
        { std::string(100000, '7') + "x", false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        EXPECT_EQ(IsReal(row.text), row.real);
        EXPECT_EQ(IsDecimalReal(row.text), row.decimal);
    }
}

TEST(ValueText, DatesAreDaysOfTheCalendar)
{
    const struct {
        const char* text;
        bool date;
    } rows[] = {
        { "2020-01-31T23:59:59Z", true },
        { "2020-02-29T00:00:00Z", true }, // a leap year
        { "2000-02-29T00:00:00Z", true }, // divisible by 400
        { "1900-02-29T00:00:00Z", false }, // by 100 alone
        { "2021-02-29T00:00:00Z", false },
        { "2021-04-31T00:00:00Z", false },
        { "2021-12-31T12:00:00.25Z", true },
        { "-0044-03-15T12:00:00Z", true },
        { "12020-02-29T00:00:00Z", true },
        { "2020-13-45T99:99:99Z", false },
        { "2020-00-10T00:00:00Z", false },
        { "2020-01-00T00:00:00Z", false },
        { "2020-01-01T24:00:00Z", false },
        { "2020-01-01T00:60:00Z", false },
        { "2020-01-01T00:00:60Z", false }, // no leap seconds, as plistlib reads them
        { "2020-01-01T00:00:00", false },
        { "2020-01-01T00:00:00.Z", false },
        { "2020-01-01 00:00:00Z", false },
        { "202-01-01T00:00:00Z", false },
        { "2020-1-01T00:00:00Z", false },
        { " 2020-01-01T00:00:00Z", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsDate(row.text), row.date) << row.text;

    // The stored forms the setters take are held to the same calendar.
    EXPECT_TRUE(PlistDate::FromText("2020-02-29 23:59:59").has_value());
    EXPECT_TRUE(PlistDate::FromText("2020-02-29").has_value());
    for (const char* text :
        { "2020-13-45T99:99:99Z", "2021-02-29", "2020-01-01 24:00:00", "2020-04-31T00:00:00Z" })
        EXPECT_FALSE(PlistDate::FromText(text).has_value()) << text;
}

TEST(ValueText, Base64)
{
    const struct {
        std::string text;
        bool base64;
    } rows[] = {
        { "", true },
        { "AAEC", true },
        { "AA==", true },
        { "AAE=", true },
        { "ab+/", true },
        { "A", false },
        { "AA=", false },
        { "A===", false },
        { "=AAA", false },
        { "AA=A", false },
        { "AA AA", false },
        { "AAEC\n", false },
        { "AA-_", false },
        { std::string(40000, 'Q'), true },
        { std::string(39999, 'Q') + "=", true },
        { std::string(40000, 'Q') + "Q", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsBase64(row.text), row.base64) << row.text.substr(0, 40);
}

} // namespace
} // namespace olv::valuetext
