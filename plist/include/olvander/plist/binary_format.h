// Binary property lists ("bplist00"), read straight into a tree and written straight from one,
// by the library's own code. Every value the format holds comes through exactly: strings with any
// character (NUL and lone surrogates included), reals to the bit, integers to 128 bits, dates
// with their fraction of a second, data of any size, keyed-archive UIDs (in the tree a dict
// holding only "CF$UID", as Apple's XML has them; a dict read as a dict stays one). Reading takes
// time and memory in proportion to the file, whatever it holds. Usable on its own: no document,
// no file.
#pragma once

#include "plist_dict.h"
#include "read_result.h"
#include "text_buffer.h"

#include <string>
#include <string_view>

namespace olv::binaryformat {

// The bytes begin as a binary property list does.
bool IsBinary(std::string_view bytes);

using ReadResult = plistformat::ReadResult;
using TopLevel = plistformat::TopLevel;

// Fills `root` (emptied first, made a dict or an array as the top-level object is) from a binary
// property list. Not read, with `why` naming the entry where it can, when the bytes are no
// binary property list or are damaged (an offset or reference outside the file, a container
// that holds itself, objects shared so often that the tree would outgrow the file many times),
// hold a value the tree cannot keep exactly, or, unless `accept` is AnyValue, their top-level
// object is neither a dict nor an array. A lone value at the top is read as the one element of
// an array `root`, and `loneValue` says so. When `bytes` is the text `root`'s store adopted,
// its ASCII strings stay where they stand.
ReadResult Read(std::string_view bytes, plistDict& root, TopLevel accept = TopLevel::Container);

// The binary form of the tree under `root`. False, with `why` naming the entry, when a value has
// no binary form that reads back exactly (a text that is no UTF-8, an integer text that is no
// number or lies beyond 128 bits, a date the calendar does not have, a type name that binary
// property lists do not know).
bool Write(const plistDict& root, std::string& bytes, std::string& why);
// The same into a buffer whose room is taken once, not copied: for large trees.
bool Write(const plistDict& root, TextBuffer& bytes, std::string& why);

// The binary form of a property list whose top-level object is the value of `entry`: a container
// as Write writes one, a scalar alone. False, with `why`, as Write.
bool WriteValue(const plistDict::Entry& entry, std::string& bytes, std::string& why);

} // namespace olv::binaryformat
