// Whole XML property lists whose top level is a dict or an array, to and from a tree: what the
// binary conversion and the simulated plutil need beside the dict-rooted documents of `plist`.
#pragma once

#include "olvander/plist/plist_dict.h"
#include "plist_tokenizer.h"

#include <string>
#include <string_view>

namespace olv {
class TextOutputStream;
}

namespace olv::xmlformat {

// The top-level element of a property list: the first element inside "<plist>", or the first
// element at all when there is no "<plist>" (`sawPlist` tells which). Kind::End when there is
// none.
PlistTokenizer::Token TopLevelElement(PlistTokenizer& tokens, bool& sawPlist);

// The lines before the top-level element of every new XML document, as Apple's tools have
// written them since 2005.
inline constexpr std::string_view kNewDocumentHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                                     "<plist version=\"1.0\">\n";

// The tree under `root` as a whole document onto `stream`, as it is made: `head` (the lines before
// the top-level element, each ended), the root's element (an empty one as <dict/> or <array/>)
// with the entries laid out as the writer lays out documents, the end of the plist. The stream's
// ok().
bool Write(const plistDict& root, std::string_view head, TextOutputStream& stream);
// The same as one text.
std::string Write(const plistDict& root, std::string_view head);
// The same under the library's default header lines (`plist::DefaultHeaders`).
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
