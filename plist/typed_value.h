// A value of a named type read from a command line's text, checked as the files' readers check
// it and turned into the text the tree stores: the one reading that every editing verb shares.
#pragma once

#include "olvander/plist/plist_values.h"

#include <string>
#include <string_view>

namespace olv::typedvalue {

enum class Type { String, Integer, Real, Boolean, Date, Data };

// The name of the type's element in a property list: "string", "integer", "real", "boolean",
// "date", "data".
std::string_view TypeName(Type type);

// Where the verbs differ on purpose.
struct Rules {
    // The value goes through a double (the library's integer setter): refuse what would change.
    bool integerThroughDouble = false;
    // plutil(1): "YES" or "true" in any letter case is true, any other text false. Otherwise only
    // true, yes, 1, false, no and 0 (any case) are booleans.
    bool anyTextIsBoolean = false;
};

enum class Fault { None, NotAnInteger, NotAReal, NotABoolean, NotADate, NotBase64 };

struct Value {
    Type type = Type::String;
    Fault fault = Fault::None;
    // What the tree stores: "-17", the shortest text of a real, "true", "2009-03-05T07:08:09Z",
    // Base64 in its one spelling, the string itself.
    std::string text;
    double number = 0; // integers and reals
    bool flag = false; // booleans
    PlistDate date; // dates
};

// Integers: decimal digits with an optional sign, from -2^63 to 2^64-1. Reals: a finite decimal
// number. Dates: either stored form of a day the calendar has. Data: Base64 on one line, padded.
// No blanks around any of them.
Value Read(Type type, std::string_view text, const Rules& rules = {});

} // namespace olv::typedvalue
