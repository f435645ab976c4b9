// What a file carries besides its bytes, carried over when a file is replaced by a new one.
#pragma once

#include <string>

namespace olv::plistfile {

// Copies every extended attribute of the file open as `from` onto the file open as `to`, and its
// access control list. Attributes that only the system may set (its security labels) are left to
// the system. False, with `why`, when one could not be carried over.
bool CopyAttributes(int from, int to, std::string& why);

} // namespace olv::plistfile
