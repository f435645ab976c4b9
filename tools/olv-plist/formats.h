// The forms convert and extract write: XML and binary property lists, plain JSON, old-style
// (OpenStep) text, and a scalar's bare value text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace olv {
class plistDict;
} // namespace olv

namespace olv::plisttool {

enum class Format { Xml, Binary, Json, Raw, OpenStep };

// "xml1", "binary1", "json", "openstep", and with `raw` also "raw"; false for any other name.
bool ParseFormat(const std::string& name, bool raw, Format& format);

// The positions of `node`'s entries in the order plutil sorts them: a dict's by key (byte by
// byte), an array's as they stand.
std::vector<int32_t> SortedPositions(const plistDict& node);

// False, with why naming the first null's key path, when the tree under `node` holds a null
// (JSON's, as a JSON document is read) that `format` cannot hold: JSON alone has null.
bool NullsFit(const plistDict& node, Format format, std::string& why);

// The document under `root` (a dict or an array) in `format` (not Raw). False with `why` when it
// has no such form. `pretty` indents JSON.
bool EncodeTree(const plistDict& root, Format format, bool pretty, std::string& bytes, std::string& why);

// One entry of `node` on its own: a container as a document, a scalar as a document of that one
// value (XML, binary, a JSON fragment) or its bare text (Raw: dates in ISO 8601, data in Base64).
bool EncodeEntry(const plistDict& node, int32_t position, Format format, bool pretty, std::string& bytes,
    std::string& why);

} // namespace olv::plisttool
