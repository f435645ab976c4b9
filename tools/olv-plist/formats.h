// The forms convert and extract write: XML and binary property lists, plain JSON, old-style
// (OpenStep) text, and a scalar's bare value text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace olv {
class plistDict;
class TextOutputStream;
} // namespace olv

namespace olv::plisttool {

enum class Format { Xml, Binary, Json, Raw, OpenStep };

// The lines before the top-level element of every new XML document, as Apple's tools have
// written them since 2005.
inline constexpr const char* kXmlDocumentHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                                  "<plist version=\"1.0\">\n";

// A new XML document of the tree under `root`: that header, the root's element (an empty one as
// <dict/> or <array/>), the end of the plist.
std::string XmlDocument(const plistDict& root);
// The same written to `stream`; its ok().
bool WriteXmlDocument(const plistDict& root, TextOutputStream& stream);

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
