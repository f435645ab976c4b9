// The value types a property-list tree stores as text, and the texts they are stored as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olv {

// A date and time as the fields say, without a time zone: the tree stores what it is given.
struct PlistDate {
    int32_t year = 2001;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    // The local date and time now.
    static PlistDate Now();
    // Either stored form ("YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SSZ", the latter with a
    // fraction of a second, which is passed over) or a date alone, of a day the calendar has;
    // nothing for any other text.
    static std::optional<PlistDate> FromText(std::string_view text);

    // "YYYY-MM-DD HH:MM:SS", the form keyed setters store.
    std::string SQLDateTime() const;
    // "YYYY-MM-DDTHH:MM:SSZ", the form of property-list files and of array appends.
    std::string PlistDateTime() const;

    bool operator==(const PlistDate& other) const;
    bool operator!=(const PlistDate& other) const { return !(*this == other); }
};

// A date stored by key ("YYYY-MM-DD HH:MM:SS", which is no property-list date), or one read from a
// binary file with a fraction of a second ("YYYY-MM-DDTHH:MM:SS.25Z"), in the form XML files
// hold ("YYYY-MM-DDTHH:MM:SSZ"); nothing for any other text, which is written as it stands.
std::optional<std::string> FileDateText(std::string_view stored);

struct PlistColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    // Six hexadecimal digits RRGGBB, upper case.
    std::string Hex() const;
    // Red from the first two characters, green from the third and fourth, blue from the last
    // two; either letter case. What is not hexadecimal counts as 0.
    static PlistColor FromHex(std::string_view text);

    bool operator==(const PlistColor& other) const;
    bool operator!=(const PlistColor& other) const { return !(*this == other); }
};

namespace plistnumber {

// A whole number, minus sign first when negative; halves round away from zero. Values beyond
// 64 bits are clamped to them, NaN gives "0", so the text is always a valid integer.
std::string IntegerText(double value);
// One digit after the point, always written ("2.0", "0.0", "-1.5"); halves round away from
// zero. NaN and infinities as "nan", "inf", "-inf".
std::string OneDecimalText(double value);
// The shortest text that reads back as the same double.
std::string DoubleText(double value);
// The number at the start of the text (after blanks); 0 when there is none.
double TextToDouble(std::string_view text);
// Truncates towards zero; clamps to the Int32 range; NaN gives 0.
int32_t DoubleToInt32(double value);

} // namespace plistnumber
} // namespace olv
