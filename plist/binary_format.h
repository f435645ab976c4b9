// Binary property lists ("bplist00"), read and written in-process with libplist. The tree is
// built from libplist's nodes and turned into them directly, so every value the tree can hold
// survives exactly: strings with any character but NUL, every real's bits (-0.0 included),
// integers from -2^63 to 2^64-1, dates of any year (to the second, the tree's precision), data
// of any size. A dict holding only "CF$UID" with an integer is a keyed archive's reference (UID),
// as Apple's tools write one in XML. Usable on its own: no document, no file.
#pragma once

#include "plist_dict.h"
#include "read_result.h"

#include <string>
#include <string_view>

namespace olv::binaryformat {

// The bytes begin as a binary property list does.
bool IsBinary(std::string_view bytes);

using ReadResult = plistformat::ReadResult;
using TopLevel = plistformat::TopLevel;

// Fills `root` (emptied first, made a dict or an array as the top-level object is) from a binary
// property list. Not read when the bytes are no binary property list or, unless `accept` is
// AnyValue, their top-level object is neither a dict nor an array. A lone value at the top is
// read as the one element of an array `root`, and `loneValue` says so.
ReadResult Read(std::string_view bytes, plistDict& root, TopLevel accept = TopLevel::Container);

// The binary form of the tree under `root`. False, with `why` naming the entry, when a value has
// no binary form or would not read back exactly (a string holding NUL, an integer text that is no
// number, a type name that binary property lists do not know).
bool Write(const plistDict& root, std::string& bytes, std::string& why);

// The binary form of a property list whose top-level object is the value of `entry`: a container
// as Write writes one, a scalar alone. False, with `why`, as Write.
bool WriteValue(const plistDict::Entry& entry, std::string& bytes, std::string& why);

} // namespace olv::binaryformat
