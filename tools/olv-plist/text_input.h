// Property lists in text that is neither XML nor binary: old-style (OpenStep) text first, as
// Apple's readers try it, then JSON. Both the loading of documents and lint read through here.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <string>
#include <string_view>

namespace olv::plisttool {

struct TextRead {
    enum class Form { OpenStep, Json };
    bool read = false;
    Form form = Form::OpenStep;
    bool lone = false; // the top level is one value alone, the tree's one element
    bool tooDeep = false; // old-style containers past the depth limit were kept empty
    // When not read: the fault the text's own form met, "as old-style text, line 2, column 5: …"
    // or "as JSON, at character 9: …"; empty for a text with no character at all.
    std::string why;
};

// Fills `tree` (made a dict or an array; a lone value as its one element) from `bytes`. A text of
// nothing but blanks and comments is an empty dict, as Apple reads it; no byte at all is no
// property list.
TextRead ReadText(std::string_view bytes, plistDict& tree);

} // namespace olv::plisttool
