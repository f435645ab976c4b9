// The readable view of print (plutil -p): indented, one entry a line, values as a person reads
// them (strings quoted, numbers bare, dates in UTC, data as its length and first bytes in hex).
#pragma once

#include <string>

#include "olvander/plist/plist_dict.h"

namespace olv::plisttool {

// `sorted`: a dict's keys in sorted order, as plutil -p shows them; else in the file's order.
std::string PrintText(const plistDict& root, bool sorted);

// The same view of a document whose top level is the one value `entry`.
std::string PrintValueText(const plistDict::Entry& entry, bool sorted);

} // namespace olv::plisttool
