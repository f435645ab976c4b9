// plutil's -convert swift and objc: a property list as Swift or Objective-C literal syntax, a
// constant named after the file, in the layout Apple's plutil writes.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <string>

namespace olv::plisttool {

enum class Literal { Swift, Objc };

// The identifier of the constant for a document read from `file` ("-": standard input): the file's
// name without its extension, with what an identifier cannot hold made "_".
std::string LiteralName(const std::string& file);

// The tree under `root` as a Swift `let` or an Objective-C constant named `name`, with a first
// line saying it was generated from `source`. False, with why naming the key path, for a value
// the syntax has no literal for (a date, data, JSON's null).
bool WriteLiteral(const plistDict& root, Literal literal, const std::string& name, const std::string& source,
    std::string& text, std::string& why);

// The Objective-C header that declares that constant.
std::string ObjcHeader(const plistDict& root, const std::string& name, const std::string& source);

} // namespace olv::plisttool
