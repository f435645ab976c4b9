#include "report_format.h"

#include "base/utf8.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace olv::inspect {
namespace {

std::string Hex2(unsigned char byte, const char* format)
{
    char text[8];
    std::snprintf(text, sizeof text, format, byte);
    return text;
}

// Appends the escape both report forms give a backslash or a control character (one without a
// short escape by its code in `codeFormat`); false, appending nothing, for any other byte.
bool AppendEscape(std::string& out, char c, const char* codeFormat)
{
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\')
        out += "\\\\";
    else if (c == '\n')
        out += "\\n";
    else if (c == '\r')
        out += "\\r";
    else if (c == '\t')
        out += "\\t";
    else if (byte < 0x20 || byte == 0x7F)
        out += Hex2(byte, codeFormat);
    else
        return false;
    return true;
}

// A C1 control character (U+0080 to U+009F, which a terminal may obey as it obeys C0 ones) at
// `pos`, a valid UTF-8 sequence of `length` bytes, is appended as "\u0085"; false for any other.
bool AppendC1Escape(std::string& out, const std::string& text, size_t pos, size_t length)
{
    if (length != 2 || static_cast<unsigned char>(text[pos]) != 0xC2
        || static_cast<unsigned char>(text[pos + 1]) > 0x9F)
        return false;
    out += Hex2(static_cast<unsigned char>(text[pos + 1]), "\\u%04x");
    return true;
}

// Bytes that are not UTF-8 pass unchanged; the text stays one line.
std::string LineText(const std::string& text)
{
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = std::max<size_t>(unicode::Utf8SequenceLength(text, pos), 1);
        if (!AppendEscape(out, text[pos], "\\x%02x") && !AppendC1Escape(out, text, pos, length))
            out.append(text, pos, length);
        pos += length;
    }
    return out;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so the document stays valid.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (size_t pos = 0; pos < text.size();) {
        size_t length = unicode::Utf8SequenceLength(text, pos);
        if (length == 0) {
            out += "\\ufffd";
            ++pos;
            continue;
        }
        char c = text[pos];
        if (c == '"')
            out += "\\\"";
        else if (!AppendEscape(out, c, "\\u%04x") && !AppendC1Escape(out, text, pos, length))
            out.append(text, pos, length);
        pos += length;
    }
    return out + "\"";
}

} // namespace

namespace {

template <typename T> std::string Number(const std::optional<T>& value, const char* unknown)
{
    return value ? std::to_string(*value) : unknown;
}

} // namespace

std::string OneLine(const std::string& text)
{
    return LineText(text);
}

std::string TextReport(const Findings& f)
{
    auto text = [](const std::optional<std::string>& value) { return value ? LineText(*value) : "unknown"; };
    std::ostringstream out;
    out << "source: " << FindingsSourceName(f.source) << '\n';
    out << "os_version: " << text(f.osVersion) << '\n';
    out << "mode_selection_enabled: " << (f.modeSelectionEnabled ? "yes" : "no") << '\n';
    out << "processor: " << Number(f.processor, "unknown") << '\n';
    out << "efi: " << (f.noEfi ? "none" : Number(f.efi, "unknown")) << '\n';
    out << "kernel_boot_mode: " << Number(f.kernelBootMode, "unknown") << '\n';
    out << "kernel_mode: " << Number(f.kernelMode, "unknown") << '\n';
    out << "mac_model: " << text(f.macModel) << '\n';
    out << "model_supported: " << text(f.modelSupported) << '\n';
    for (const auto& [name, source] : f.sources)
        out << LineText(name) << "_source: " << LineText(source) << '\n';
    return out.str();
}

std::string JsonReport(const Findings& f)
{
    auto text = [](const std::optional<std::string>& value) { return value ? JsonString(*value) : "null"; };
    std::ostringstream out;
    out << "{\"source\": " << JsonString(FindingsSourceName(f.source));
    out << ", \"os_version\": " << text(f.osVersion);
    out << ", \"mode_selection_enabled\": " << (f.modeSelectionEnabled ? "true" : "false");
    out << ", \"processor\": " << Number(f.processor, "null");
    out << ", \"efi\": " << (f.noEfi ? JsonString("none") : Number(f.efi, "null"));
    out << ", \"kernel_boot_mode\": " << Number(f.kernelBootMode, "null");
    out << ", \"kernel_mode\": " << Number(f.kernelMode, "null");
    out << ", \"mac_model\": " << text(f.macModel);
    out << ", \"model_supported\": " << text(f.modelSupported);
    for (const auto& [name, source] : f.sources)
        out << ", " << JsonString(name + "_source") << ": " << JsonString(source);
    out << "}\n";
    return out.str();
}

} // namespace olv::inspect
