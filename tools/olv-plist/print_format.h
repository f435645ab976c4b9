// The readable view of print (plutil -p): indented, one entry a line, values as a person reads
// them (strings quoted, numbers bare, dates in UTC, data as its length and first bytes in hex).
#pragma once

#include <string>

namespace olv {
class plistDict;
}

namespace olv::plisttool {

std::string PrintText(const plistDict& root);

} // namespace olv::plisttool
