// plutil's -extract, -remove, -replace and -insert: key paths of keys joined by "." (write "\."
// for a dot inside a key), keys matched in their exact spelling, as plutil matches them.
#pragma once

#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/formats.h"

#include <string>

namespace olv::plisttool {

// "-bool", "-integer", "-float", "-string", "-date", "-data", "-xml", "-json", "-dictionary",
// "-array".
bool IsPlutilValueType(const std::string& option);

// The types -expect names: "bool", "integer", "float", "string", "date", "data", "dictionary",
// "array".
bool IsPlutilExpectType(const std::string& type);

enum class EditMode {
    Replace, // store the value, over what stands there
    Insert, // a new key of a dict, or a new element before the one numbered
    Append, // a new last element of the array the path names
};

// The value at `keyPath` of `file` in `format`, written to `outPath` or, without one, to standard
// output: `file` is only read. `newLine` ends a raw value with a line end. With `expect`, a value
// of another type is refused and nothing written.
int ExtractValue(const std::string& file, const std::string& keyPath, Format format, bool pretty,
    bool newLine, const std::string* outPath, const std::string* expect, Output& output);

// plutil's -type: the type of the value at `keyPath`, named as -expect names types, on a line of
// its own. With `expect`, a value of another type fails and nothing is printed.
int PrintValueType(
    const std::string& file, const std::string& keyPath, const std::string* expect, Output& output);

// The edits save `file` in its own format or, with `outPath` (and for standard input, "-", which
// goes to standard output without one), write the edited document there and leave `file` as it is.
int RemoveValue(
    const std::string& file, const std::string& keyPath, const std::string* outPath, Output& output);

// `type` is the option's name without its "-".
int EditValue(const std::string& file, const std::string& keyPath, EditMode mode, const std::string& type,
    const std::string& value, const std::string* outPath, Output& output);

} // namespace olv::plisttool
