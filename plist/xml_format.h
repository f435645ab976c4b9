// Whole XML property lists whose top level is a dict or an array, to and from a tree: what the
// binary conversion and the simulated plutil need beside the dict-rooted documents of `plist`.
#pragma once

#include "olvander/plist/plist_dict.h"
#include "plist_tokenizer.h"

#include <string>
#include <string_view>

namespace olv::xmlformat {

// The top-level element of a property list: the first element inside "<plist>", or the first
// element at all when there is no "<plist>" (`sawPlist` tells which). Kind::End when there is
// none.
PlistTokenizer::Token TopLevelElement(PlistTokenizer& tokens, bool& sawPlist);

// The tree under `root` as a whole document: the default header lines, then the root's entries
// laid out as the writer lays out documents.
std::string Write(const plistDict& root);

struct ReadResult {
    bool read = false;
    std::string why; // when not read
    plistDict::ReadEnd end; // whether the text held the top-level element whole
};

// Fills `root` (made a dict or an array) from XML text. Not read when its top-level element is
// neither a dict nor an array.
ReadResult Read(std::string_view text, plistDict& root);

} // namespace olv::xmlformat
