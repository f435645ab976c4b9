// The readable view of print (plutil -p): indented, one entry a line, values as a person reads
// them (strings quoted, numbers bare, dates in UTC, data as its length and first bytes in hex).
#pragma once

#include <string>

#include "plist/plist_dict.h"

namespace olv::plisttool {

std::string PrintText(const plistDict& root);

// The same view of a document whose top level is the one value `entry`.
std::string PrintValueText(const plistDict::Entry& entry);

} // namespace olv::plisttool
