// The one reading of typed values from a command line: what it stores, what it refuses, and the
// two places where the verbs differ on purpose.
#include "plist/typed_value.h"

#include <gtest/gtest.h>

#include <string>

namespace olv::typedvalue {
namespace {

constexpr Rules kSet { /*integerThroughDouble=*/true, /*anyTextIsBoolean=*/false };
constexpr Rules kPlutil { /*integerThroughDouble=*/false, /*anyTextIsBoolean=*/true };

TEST(TypedValue, StoresEachTypeInTheTreesSpelling)
{
    const struct {
        Type type;
        std::string text;
        Rules rules;
        Fault fault;
        std::string stored; // when read
    } rows[] = {
        { Type::String, " a < b ", {}, Fault::None, " a < b " },
        { Type::String, "", {}, Fault::None, "" },
        { Type::Integer, "-0017", {}, Fault::None, "-17" },
        { Type::Integer, "+5", {}, Fault::None, "5" },
        { Type::Integer, "-0", {}, Fault::None, "0" },
        { Type::Integer, "18446744073709551615", kPlutil, Fault::None, "18446744073709551615" },
        { Type::Integer, "18446744073709551616", kPlutil, Fault::NotAnInteger, "" },
        { Type::Integer, "-9223372036854775808", kPlutil, Fault::None, "-9223372036854775808" },
        { Type::Integer, "-9223372036854775809", kPlutil, Fault::NotAnInteger, "" },
        { Type::Integer, "9007199254740992", kSet, Fault::None, "9007199254740992" },
        // A double would store 9007199254740992.
        { Type::Integer, "9007199254740993", kSet, Fault::NotAnInteger, "" },
        { Type::Integer, "9007199254740993", kPlutil, Fault::None, "9007199254740993" },
        { Type::Integer, "0x10", {}, Fault::NotAnInteger, "" },
        { Type::Integer, " 5", {}, Fault::NotAnInteger, "" },
        { Type::Integer, "1.5", {}, Fault::NotAnInteger, "" },
        { Type::Integer, "", {}, Fault::NotAnInteger, "" },
        { Type::Integer, std::string(50000, '9'), {}, Fault::NotAnInteger, "" },
        { Type::Real, "0.125", {}, Fault::None, "0.125" },
        { Type::Real, "-1e3", {}, Fault::None, "-1000" },
        { Type::Real, ".5", {}, Fault::None, "0.5" },
        { Type::Real, "nan", {}, Fault::NotAReal, "" },
        { Type::Real, "inf", {}, Fault::NotAReal, "" },
        { Type::Real, "1e999", {}, Fault::NotAReal, "" },
        { Type::Real, "0x1p3", {}, Fault::NotAReal, "" },
        { Type::Real, " 1.5", {}, Fault::NotAReal, "" },
        { Type::Real, "", {}, Fault::NotAReal, "" },
        { Type::Boolean, "YES", kSet, Fault::None, "true" },
        { Type::Boolean, "1", kSet, Fault::None, "true" },
        { Type::Boolean, "No", kSet, Fault::None, "false" },
        { Type::Boolean, "maybe", kSet, Fault::NotABoolean, "" },
        { Type::Boolean, "True", kPlutil, Fault::None, "true" },
        // plutil(1): anything but YES and true is NO.
        { Type::Boolean, "1", kPlutil, Fault::None, "false" },
        { Type::Boolean, "maybe", kPlutil, Fault::None, "false" },
        { Type::Date, "2009-03-05T07:08:09Z", {}, Fault::None, "2009-03-05T07:08:09Z" },
        { Type::Date, "2010-12-31 23:59:58", {}, Fault::None, "2010-12-31T23:59:58Z" },
        { Type::Date, "2020-02-29T12:00:00Z", {}, Fault::None, "2020-02-29T12:00:00Z" },
        { Type::Date, "2021-02-29T00:00:00Z", {}, Fault::NotADate, "" },
        { Type::Date, "2020-13-45T99:99:99Z", {}, Fault::NotADate, "" },
        { Type::Date, "yesterday", {}, Fault::NotADate, "" },
        { Type::Data, "AAECAw==", {}, Fault::None, "AAECAw==" },
        { Type::Data, "", {}, Fault::None, "" },
        // Bits past the last byte are not part of it: one spelling for the same bytes.
        { Type::Data, "AB==", {}, Fault::None, "AA==" },
        { Type::Data, "AAE", {}, Fault::NotBase64, "" },
        { Type::Data, "AA AA", {}, Fault::NotBase64, "" },
        { Type::Data, "AA==AA==", {}, Fault::NotBase64, "" },
        { Type::Data, "AAA*", {}, Fault::NotBase64, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(TypeName(row.type)) + " " + row.text.substr(0, 40));
        const Value value = Read(row.type, row.text, row.rules);
        EXPECT_EQ(value.type, row.type);
        EXPECT_EQ(value.fault, row.fault);
        if (row.fault == Fault::None) {
            EXPECT_EQ(value.text, row.stored);
        }
    }
}

TEST(TypedValue, GivesTheSettersTheirValues)
{
    EXPECT_EQ(Read(Type::Integer, "-17").number, -17);
    EXPECT_EQ(Read(Type::Real, "0.125").number, 0.125);
    EXPECT_TRUE(Read(Type::Boolean, "true").flag);
    EXPECT_FALSE(Read(Type::Boolean, "false").flag);
    const PlistDate date = Read(Type::Date, "2009-03-05T07:08:09Z").date;
    EXPECT_EQ(date, (PlistDate { 2009, 3, 5, 7, 8, 9 }));
}

} // namespace
} // namespace olv::typedvalue
