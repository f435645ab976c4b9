// Edits that address entries as scripts' key paths do: a dict's keys in their exact spelling, an
// array's elements by number.
#pragma once

#include <cstdint>
#include <string>

namespace olv {
class plistDict;
}

namespace olv::plisttool {

// An array element's number as a key path spells it: "0", or up to nine digits without a leading
// zero; -1 for any other key.
long ArrayPosition(const std::string& key);

// The position of `key` in `node`: a dict's entry spelt exactly so, an array's element by its
// number; -1 when there is none.
int32_t ExactPosition(const plistDict& node, const std::string& key);

// Copies every entry of `from` into `to` as a reader stores them: each spelling of a key apart.
void CopyEntries(const plistDict& from, plistDict& to);

// Moves the last element of `array` to `position`; the elements from there on move up one.
void MoveLastTo(plistDict& array, int32_t position);

} // namespace olv::plisttool
