// Whether a text is an integer, a real, a date or Base64 as property lists write them: plain
// code over the characters, in constant stack whatever the length, shared by the command line
// and the checks of files.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace olv::valuetext {

// XML's blanks (space, tab, CR, LF) around `text` dropped: readers skip them around numbers and
// dates.
std::string_view TrimBlanks(std::string_view text);

struct IntegerText {
    bool negative = false; // a minus sign stood before a value other than zero
    bool plus = false; // a plus sign stood first
    bool hex = false; // "0x" or "0X" and hexadecimal digits
    std::string_view digits; // without leading zeros; "0" for zero
};

// [-+]? followed by decimal digits, or by 0x and hexadecimal digits; nothing else, not even
// blanks. Any number of digits: whether the value fits is FitsPlistInteger's question.
std::optional<IntegerText> ReadInteger(std::string_view text);

// The value lies between -2^63 and 2^64-1, the integers property lists hold.
bool FitsPlistInteger(const IntegerText& integer);

// A real as plistlib and Apple's readers take it: a decimal number with optional sign, fraction
// and exponent, or inf, infinity or nan in any case. No blanks.
bool IsReal(std::string_view text);
// Only the decimal forms: digits with an optional point, fraction and exponent.
bool IsDecimalReal(std::string_view text);

// A day and time of the proleptic Gregorian calendar: month 1-12, a day its month has, hour
// 0-23, minute and second 0-59.
bool IsCalendarDate(int64_t year, int month, int day, int hour, int minute, int second);

// The date of a property-list file: [-]YYYY-MM-DDTHH:MM:SS[.fraction]Z, four or more year digits,
// a day of the calendar. No blanks.
bool IsDate(std::string_view text);

// Base64 on one line: groups of four, padding only in the last. No blanks.
bool IsBase64(std::string_view text);

} // namespace olv::valuetext
