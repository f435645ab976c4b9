#include "tools/olv-plist/formats.h"

#include "base/local_text.h"
#include "plist/binary_format.h"
#include "plist/plist.h"
#include "plist/plist_messages.h"
#include "plist/plist_values.h"
#include "plist/text_output_stream.h"
#include "plist/xml_format.h"
#include "tools/olv-plist/json_writer.h"
#include "tools/olv-plist/texts.h"

namespace olv::plisttool {

bool ParseFormat(const std::string& name, bool raw, Format& format)
{
    if (name == "xml1")
        format = Format::Xml;
    else if (name == "binary1")
        format = Format::Binary;
    else if (name == "json")
        format = Format::Json;
    else if (raw && name == "raw")
        format = Format::Raw;
    else
        return false;
    return true;
}

std::string XmlDocument(const plistDict& root)
{
    std::string text;
    {
        TextOutputStream stream(text);
        stream.Write(kXmlDocumentHeader);
        const std::string_view tag = root.isArray() ? "array" : "dict";
        if (root.count() == 0) {
            stream.Write("<");
            stream.Write(tag);
            stream.WriteLine("/>");
        } else {
            stream.Write("<");
            stream.Write(tag);
            stream.WriteLine(">");
            root.Write(stream, 1);
            stream.Write("</");
            stream.Write(tag);
            stream.WriteLine(">");
        }
        stream.WriteLine("</plist>");
    }
    return text;
}

bool EncodeTree(const plistDict& root, Format format, bool pretty, std::string& bytes, std::string& why)
{
    switch (format) {
    case Format::Xml:
        bytes = XmlDocument(root);
        return true;
    case Format::Binary:
        return binaryformat::Write(root, bytes, why);
    case Format::Json:
        if (!WritePlainJson(root, pretty, bytes, why))
            return false;
        bytes += '\n';
        return true;
    case Format::Raw:
        break;
    }
    why = Localized(kRawNeedsScalar);
    return false;
}

bool EncodeEntry(
    const plistDict& node, int32_t position, Format format, bool pretty, std::string& bytes, std::string& why)
{
    const plistDict::Entry& entry = node.EntryAt(position);
    if (entry.isContainer()) {
        if (format == Format::Raw) {
            why = Localized(kRawNeedsScalar);
            return false;
        }
        return EncodeTree(*entry.child(), format, pretty, bytes, why);
    }
    switch (format) {
    case Format::Xml: {
        // A one-value document: the writer lays out the entry as an array's element would stand.
        plistDict holder;
        holder.Clear(true);
        holder.LoadScalar({}, entry.type(), entry.value());
        const std::string text = XmlDocument(holder);
        const size_t open = text.find("<array>\n");
        const size_t close = text.rfind("</array>\n");
        std::string value = text.substr(open + 8, close - open - 8);
        // The element lines lose the one tab of the array's level.
        std::string unindented;
        for (size_t at = 0; at < value.size();) {
            size_t end = value.find('\n', at);
            end = end == std::string::npos ? value.size() : end + 1;
            std::string_view line(value.data() + at, end - at);
            if (!line.empty() && line.front() == '\t')
                line.remove_prefix(1);
            unindented += line;
            at = end;
        }
        bytes = text.substr(0, open) + unindented + text.substr(close + 9);
        return true;
    }
    case Format::Binary:
        return binaryformat::WriteValue(entry, bytes, why);
    case Format::Json:
        if (!WritePlainJsonValue(entry, pretty, bytes, why))
            return false;
        bytes += '\n';
        return true;
    case Format::Raw:
        if (!RawText(entry, bytes, why))
            return false;
        bytes += '\n';
        return true;
    }
    return false;
}

} // namespace olv::plisttool
