// What olv-plist's own commands and plutil's options share: checking, converting, printing and
// writing a result.
#pragma once

#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/literal_writer.h"
#include "tools/olv-plist/output_target.h"

#include <string>

namespace olv::plisttool {

// Converts `file` ("-": standard input) to `format`, written to `outPath` or, without one, over
// `file` itself (standard input: to standard output). A document that was not read whole is not
// converted.
int ConvertDocument(
    const std::string& file, Format format, bool pretty, const std::string* outPath, Output& output);

// plutil -convert swift|objc: `file` as literal syntax, to `outPath` or beside `file` (.swift,
// .m), never over it; `header` (objc) also writes the declaring .h beside the result.
int ConvertToLiteral(
    const std::string& file, Literal literal, bool header, const std::string* outPath, Output& output);

// A new document holding an empty dict, in `format`, written to `target` (plutil -create).
int CreateDocument(const std::string& target, Format format, Output& output);

// "FILE: OK" on standard output for each well-formed file (unless `silent`); each other file on
// standard error with the line of its first fault. kFailed when any file was not well-formed.
int LintFiles(const CommandArguments& files, bool silent, Output& output);

// The readable view of `file`; `sorted` as plutil -p shows it, a dict's keys in sorted order.
int PrintDocument(const std::string& file, bool sorted, Output& output);

} // namespace olv::plisttool
