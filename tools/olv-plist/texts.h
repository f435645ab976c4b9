// olv-plist's own texts; the messages about documents and keys are the library's.
#pragma once

#include "base/local_text.h"

namespace olv::plisttool {

inline constexpr LocalText kUsageHeader { "olv_plist", "kUsageHeader",
    "usage: olv-plist COMMAND FILE [ARGUMENT ...]\n"
    "       olv-plist --help | --version\n"
    "       olv-plist -lint|-p|-convert|-extract|-replace|-insert|-remove ...   (plutil's options; -help "
    "lists them)" };
inline constexpr LocalText kUsageNotes { "olv_plist", "kUsageNotes",
    "KEY:KEY... names an entry inside nested dicts and arrays (array elements by number); write \\: for a\n"
    "colon and \\\\ for a backslash inside a key. TYPE is string, integer, real, boolean, date or data.\n"
    "A real set by key keeps one decimal place, as the library stores it.\n"
    "Editing commands (set, remove, copy, move, rename) hold a lock on FILE from reading it to saving it,\n"
    "so that edits made at the same time follow one another and none is lost; reading commands take none.\n"
    "They wait 10 seconds for another program's lock, or as long as --wait SECONDS (before COMMAND) says.\n"
    "A FILE that was not read whole (cut short, nested too deeply, changed while it was read) is printed as\n"
    "far as it was read, with a warning, and never saved.\n"
    "FILE may be - for standard input; cat, print, json and convert then write to standard output.\n"
    "convert writes FILE in FORMAT (xml1, binary1, json or openstep) to OUT (- for standard output), or over "
    "FILE\n"
    "itself without -o. json is the plain mapping: dicts as objects, arrays as arrays, dates as ISO 8601\n"
    "strings, data as Base64; a text that is not UTF-8 (and so two keys that differ only there) is\n"
    "refused rather than changed, as are reals that are not finite.\n"
    "lint prints FILE: OK for each well-formed file, and names each other one with the line of its\n"
    "first fault on standard error.\n"
    "Started under the name plutil, or with one of plutil's options first, olv-plist takes plutil's\n"
    "command line, with plutil's exit status (1 for every failure).\n"
    "Exit status: 0 done, 1 the file or the command failed (nothing is written), 2 wrong usage." };

inline constexpr LocalText kCatSynopsis { "olv_plist", "kCatSynopsis", "FILE" };
inline constexpr LocalText kCatSummary { "olv_plist", "kCatSummary", "print FILE as the library writes it" };
inline constexpr LocalText kJsonSynopsis { "olv_plist", "kJsonSynopsis", "FILE" };
inline constexpr LocalText kJsonSummary { "olv_plist", "kJsonSummary",
    "print the tree of FILE as canonical JSON" };
inline constexpr LocalText kGetSynopsis { "olv_plist", "kGetSynopsis", "FILE KEY[:KEY...]" };
inline constexpr LocalText kGetSummary { "olv_plist", "kGetSummary", "print one value" };
inline constexpr LocalText kSetSynopsis { "olv_plist", "kSetSynopsis", "FILE KEY[:KEY...] TYPE VALUE" };
inline constexpr LocalText kSetSummary { "olv_plist", "kSetSummary", "store one value and save FILE" };

inline constexpr LocalText kLintSynopsis { "olv_plist", "kLintSynopsis", "FILE..." };
inline constexpr LocalText kLintSummary { "olv_plist", "kLintSummary",
    "check that each FILE is a well-formed property list" };
inline constexpr LocalText kConvertSynopsis { "olv_plist", "kConvertSynopsis", "FILE FORMAT [-o OUT]" };
inline constexpr LocalText kConvertSummary { "olv_plist", "kConvertSummary",
    "write FILE as xml1, binary1, json or openstep" };
inline constexpr LocalText kPrintSynopsis { "olv_plist", "kPrintSynopsis", "FILE" };
inline constexpr LocalText kPrintSummary { "olv_plist", "kPrintSummary",
    "print FILE as an indented, readable view" };

inline constexpr LocalText kVersion { "olv_plist", "kVersion", "olv-plist %1" };
// A wrong command line: one line saying what is wrong, then this one.
inline constexpr LocalText kSeeHelp { "olv_plist", "kSeeHelp", "see olv-plist --help" };
inline constexpr LocalText kNoCommand { "olv_plist", "kNoCommand", "no command given" };
inline constexpr LocalText kUnknownCommand { "olv_plist", "kUnknownCommand", "unknown command '%1'" };
inline constexpr LocalText kCommandUsage { "olv_plist", "kCommandUsage", "usage: olv-plist %1 %2" };
inline constexpr LocalText kStandardInput { "olv_plist", "kStandardInput", "<stdin>" };
inline constexpr LocalText kCannotEditStandardInput { "olv_plist", "kCannotEditStandardInput",
    "Standard input cannot be edited: name a file" };
inline constexpr LocalText kBadWait { "olv_plist", "kBadWait",
    "--wait takes a whole number of seconds, not %1" };
inline constexpr LocalText kWaitingForLock { "olv_plist", "kWaitingForLock",
    "%1: waiting for another program to finish editing it..." };
inline constexpr LocalText kGaveUpOnLock { "olv_plist", "kGaveUpOnLock",
    "%1: another program is still editing it after %2 s; nothing was changed (--wait SECONDS waits longer)" };
inline constexpr LocalText kCouldNotWrite { "olv_plist", "kCouldNotWrite", "Could not write %1: %2" };
inline constexpr LocalText kCouldNotConvert { "olv_plist", "kCouldNotConvert", "Could not convert %1: %2" };
inline constexpr LocalText kNotConvertedIncomplete { "olv_plist", "kNotConvertedIncomplete",
    "Not converted, as the result would lack what was not read: %1" };
inline constexpr LocalText kUnknownFormat { "olv_plist", "kUnknownFormat",
    "Unknown format %1: use xml1, binary1, json or openstep (or raw, to extract a value)" };
inline constexpr LocalText kRawNeedsScalar { "olv_plist", "kRawNeedsScalar",
    "raw is for a single value, not a dict or an array" };
inline constexpr LocalText kLoneValueRefused { "olv_plist", "kLoneValueRefused",
    "%1: its top level is a single %2, not a dict or an array; print, convert and lint take such a file" };
inline constexpr LocalText kNoJsonForm { "olv_plist", "kNoJsonForm",
    "the value of %1 (%2 %3) has no exact JSON form" };
inline constexpr LocalText kNullHasNoForm { "olv_plist", "kNullHasNoForm",
    "the value at %1 is null, which %2 cannot hold" };
inline constexpr LocalText kNullKeyPathTop { "olv_plist", "kNullKeyPathTop", "the top level" };
inline constexpr LocalText kNoLiteral { "olv_plist", "kNoLiteral",
    "the value at %1 is a %2, which has no literal syntax" };
inline constexpr LocalText kWouldReplaceInput { "olv_plist", "kWouldReplaceInput",
    "it is the file being converted" };
inline constexpr LocalText kNoJsonKey { "olv_plist", "kNoJsonKey",
    "the key %1 is not UTF-8, which JSON cannot carry" };

inline constexpr LocalText kLintFaultAtLine { "olv_plist", "kLintFaultAtLine", "%1: line %2: %3" };
inline constexpr LocalText kAtLine { "olv_plist", "kAtLine", "line %1: %2" };
inline constexpr LocalText kLintEndsEarly { "olv_plist", "kLintEndsEarly",
    "the text ends inside an element that is never closed" };
inline constexpr LocalText kLintNoValue { "olv_plist", "kLintNoValue",
    "no property list: the text holds no value" };
inline constexpr LocalText kLintNoFormat { "olv_plist", "kLintNoFormat",
    "neither XML, binary, old-style text nor JSON: %1" };
// Text that neither old-style text nor JSON took: the fault of the form it was meant as.
inline constexpr LocalText kTextAsOpenStep { "olv_plist", "kTextAsOpenStep", "as old-style text, %1" };
inline constexpr LocalText kTextAsJson { "olv_plist", "kTextAsJson", "as JSON, %1" };
inline constexpr LocalText kLintStrayText { "olv_plist", "kLintStrayText", "text outside any value" };
inline constexpr LocalText kLintSecondValue { "olv_plist", "kLintSecondValue",
    "a second value after the top-level one" };
inline constexpr LocalText kLintKeyOutsideDict { "olv_plist", "kLintKeyOutsideDict", "a key outside a dict" };
inline constexpr LocalText kLintKeyWithoutValue { "olv_plist", "kLintKeyWithoutValue",
    "a key without a value" };
inline constexpr LocalText kLintValueWithoutKey { "olv_plist", "kLintValueWithoutKey",
    "a <%1> in a dict without a key before it" };
inline constexpr LocalText kLintTooDeep { "olv_plist", "kLintTooDeep",
    "containers nested deeper than %1 levels" };
inline constexpr LocalText kLintUnknownElement { "olv_plist", "kLintUnknownElement",
    "<%1> is no element of a property list" };
inline constexpr LocalText kLintBadReference { "olv_plist", "kLintBadReference",
    "an & that starts no character reference" };
inline constexpr LocalText kLintTagInside { "olv_plist", "kLintTagInside", "a tag inside <%1>" };
inline constexpr LocalText kLintUnexpectedEnd { "olv_plist", "kLintUnexpectedEnd",
    "</%1> closes no element that is open" };
inline constexpr LocalText kLintNotUtf8 { "olv_plist", "kLintNotUtf8", "a byte that is no UTF-8 character" };
inline constexpr LocalText kLintBadCharacter { "olv_plist", "kLintBadCharacter",
    "the character %1, which XML does not allow" };
inline constexpr LocalText kLintBadEncoding { "olv_plist", "kLintBadEncoding",
    "not readable in its encoding: %1" };
inline constexpr LocalText kLintBadInteger { "olv_plist", "kLintBadInteger",
    "<integer> holds %1, not a whole number" };
inline constexpr LocalText kLintBadReal { "olv_plist", "kLintBadReal", "<real> holds %1, not a number" };
inline constexpr LocalText kLintBadDate { "olv_plist", "kLintBadDate",
    "<date> holds %1, not a date of the form YYYY-MM-DDTHH:MM:SSZ" };
inline constexpr LocalText kLintBadData { "olv_plist", "kLintBadData", "<data> holds %1, not Base64 text" };
inline constexpr LocalText kLintNotEmpty { "olv_plist", "kLintNotEmpty",
    "<%1> holds text; it must be empty" };

inline constexpr LocalText kPlutilUsage { "olv_plist", "kPlutilUsage",
    "usage: plutil COMMAND [OPTIONS] FILE...   (olv-plist, taking plutil's command line)\n"
    "  [-lint] [-s] FILE...                       check each FILE; prints FILE: OK unless -s (the default)\n"
    "  -p FILE...                                 print FILE as an indented, readable view, keys sorted\n"
    "  -convert FORMAT [-r] [-o OUT|-e EXT] FILE...\n"
    "                                             FORMAT is xml1, binary1, json or openstep; over FILE\n"
    "                                             without -o or -e (EXT: beside FILE, under that\n"
    "                                             extension)\n"
    "  -convert swift|objc [-header] [-o OUT] FILE...\n"
    "                                             literal syntax beside FILE (.swift, .m; -header: .h)\n"
    "  -create FORMAT FILE...                     write a new empty dict in FORMAT (xml1, binary1, json)\n"
    "  -extract KEYPATH FORMAT [-expect TYPE] [-r] [-n] [-o OUT] FILE...\n"
    "                                             the value at KEYPATH, to standard output unless -o\n"
    "                                             is given; FORMAT may also be raw; fails unless the\n"
    "                                             value is of TYPE, when -expect is given\n"
    "  -type KEYPATH [-expect TYPE] FILE...       the type of the value at KEYPATH, as -expect names it\n"
    "  -replace KEYPATH -TYPE VALUE [-o OUT] FILE...\n"
    "                                             store VALUE at KEYPATH\n"
    "  -insert KEYPATH -TYPE VALUE [-append] [-o OUT] FILE...\n"
    "                                             add VALUE; -append adds it to the array at KEYPATH\n"
    "  -remove KEYPATH [-o OUT] FILE...           remove the value at KEYPATH\n"
    "  -help                                      this text\n"
    "FILE may be XML, binary or JSON (JSON's null is kept; XML and binary refuse it by its key path).\n"
    "-o - (or /dev/stdout) writes to standard output and FILE - reads standard input; the edit verbs\n"
    "save FILE in its own format, or write OUT and leave FILE alone. -r indents JSON and sorts its keys.\n"
    "-n: a raw value without a line end. raw prints strings as they are, numbers, booleans (true,\n"
    "false), dates (ISO 8601, UTC), data as Base64, an array's count, a dict's keys (sorted, one a line).\n"
    "KEYPATH is keys joined by . (array elements by number; \\. for a dot in a key).\n"
    "TYPE is bool (YES if passed YES or true, any case, otherwise NO), integer, float, string, date,\n"
    "data, dictionary or array (the last two: empty, no VALUE), or xml (VALUE is a property list's XML\n"
    "text) or json (VALUE is JSON text), for any value at all.\n"
    "Where plutil differs: -extract without -o prints for every FORMAT (plutil(1) says so of raw only);\n"
    "-convert json maps dates to ISO 8601 strings and data to Base64 (plutil refuses them);\n"
    "old-style (OpenStep) text is not read yet; swift and objc name the constant as an identifier.\n"
    "Exit status: 0 done, 1 failed (nothing is written)." };
inline constexpr LocalText kPlutilMissingValue { "olv_plist", "kPlutilMissingValue", "%1 needs a value" };
inline constexpr LocalText kPlutilUnknownOption { "olv_plist", "kPlutilUnknownOption", "Unknown option %1" };
inline constexpr LocalText kPlutilMissingArgument { "olv_plist", "kPlutilMissingArgument",
    "%1 lacks its arguments" };
inline constexpr LocalText kPlutilNoFiles { "olv_plist", "kPlutilNoFiles", "%1 needs at least one file" };
inline constexpr LocalText kPlutilMissingType { "olv_plist", "kPlutilMissingType",
    "%1 needs a value with its type, as in -string TEXT" };
inline constexpr LocalText kNoValueAtPath { "olv_plist", "kNoValueAtPath", "No value at that key path: %1" };
inline constexpr LocalText kNotAnArrayAtPath { "olv_plist", "kNotAnArrayAtPath",
    "No array at the key path %1 to append to" };
inline constexpr LocalText kUnknownExpectType { "olv_plist", "kUnknownExpectType",
    "Unknown type %1 for -expect: use bool, integer, float, string, date, data, dictionary or array" };
inline constexpr LocalText kExpectMismatch { "olv_plist", "kExpectMismatch",
    "The value at %1 is of type %2, not %3 as -expect asks" };
inline constexpr LocalText kBadXmlValue { "olv_plist", "kBadXmlValue",
    "-xml: the value is no property list: %1" };
inline constexpr LocalText kBadJsonValue { "olv_plist", "kBadJsonValue", "-json: %1" };
inline constexpr LocalText kValueTooDeep { "olv_plist", "kValueTooDeep",
    "The value would nest containers deeper than %1 levels, more than the file could keep" };
inline constexpr LocalText kJsonFaultAt { "olv_plist", "kJsonFaultAt", "at character %1: %2" };
inline constexpr LocalText kJsonNoValue { "olv_plist", "kJsonNoValue", "no JSON value starts here" };
inline constexpr LocalText kJsonEndsEarly { "olv_plist", "kJsonEndsEarly", "the text ends inside the value" };
inline constexpr LocalText kJsonAfterValue { "olv_plist", "kJsonAfterValue", "more text after the value" };
inline constexpr LocalText kJsonNull { "olv_plist", "kJsonNull", "null, which a property list cannot hold" };
inline constexpr LocalText kJsonExpectedCommaOrEnd { "olv_plist", "kJsonExpectedCommaOrEnd",
    "a comma or the end of the object or array expected" };
inline constexpr LocalText kJsonExpectedKey { "olv_plist", "kJsonExpectedKey", "a key in quotes expected" };
inline constexpr LocalText kJsonExpectedColon { "olv_plist", "kJsonExpectedColon",
    "a colon after the key expected" };
inline constexpr LocalText kJsonKeyTwice { "olv_plist", "kJsonKeyTwice",
    "the key %1 a second time in one object, whose first value would be lost" };
inline constexpr LocalText kJsonControlInString { "olv_plist", "kJsonControlInString",
    "a control character in a string, which JSON writes as an escape" };
inline constexpr LocalText kJsonBadEscape { "olv_plist", "kJsonBadEscape", "an escape JSON does not know" };
inline constexpr LocalText kKeyExists { "olv_plist", "kKeyExists", "Key %1 already exists" };

inline constexpr LocalText kCouldNotWriteOutput { "olv_plist", "kCouldNotWriteOutput",
    "Could not write to standard output" };
inline constexpr LocalText kOutOfMemory { "olv_plist", "kOutOfMemory", "out of memory" };
inline constexpr LocalText kIncompleteWarning { "olv_plist", "kIncompleteWarning", "warning: %1" };
inline constexpr LocalText kNotXmlValue { "olv_plist", "kNotXmlValue",
    "The value holds %1, which XML 1.0 does not allow: other programs could not read the file" };
inline constexpr LocalText kNotXmlKey { "olv_plist", "kNotXmlKey",
    "The key holds %1, which XML 1.0 does not allow: other programs could not read the file" };
inline constexpr LocalText kNotUtf8 { "olv_plist", "kNotUtf8", "bytes that are not UTF-8" };
inline constexpr LocalText kUnknownType { "olv_plist", "kUnknownType",
    "Unknown type %1: use string, integer, real, boolean, date or data" };
inline constexpr LocalText kNotAnInteger { "olv_plist", "kNotAnInteger",
    "%1 is not a whole number that can be stored exactly" };
inline constexpr LocalText kNotAReal { "olv_plist", "kNotAReal", "%1 is not a finite decimal number" };
inline constexpr LocalText kNotABoolean { "olv_plist", "kNotABoolean",
    "%1 is not a boolean: use true or false" };
inline constexpr LocalText kNotADate { "olv_plist", "kNotADate",
    "%1 is not a date: use YYYY-MM-DDTHH:MM:SSZ or YYYY-MM-DD HH:MM:SS" };
inline constexpr LocalText kNotBase64 { "olv_plist", "kNotBase64", "%1 is not Base64 text" };
inline constexpr LocalText kOutOfArrayRange { "olv_plist", "kOutOfArrayRange",
    "%1 is too large for an array element, which holds 32-bit integers" };

} // namespace olv::plisttool
