#include "report_format.h"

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

std::string LineText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (!AppendEscape(out, c, "\\x%02x"))
            out += c;
    }
    return out;
}

// Length of the valid UTF-8 sequence at `pos`, 0 when there is none.
size_t Utf8Length(const std::string& text, size_t pos)
{
    auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = at(pos);
    size_t length = lead < 0x80       ? 1
        : lead >= 0xC2 && lead < 0xE0 ? 2
        : lead >= 0xE0 && lead < 0xF0 ? 3
        : lead >= 0xF0 && lead < 0xF5 ? 4
                                      : 0;
    if (length == 0 || pos + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((at(pos + i) & 0xC0) != 0x80)
            return 0;
    }
    unsigned char second = at(pos + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so the document stays valid.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (size_t pos = 0; pos < text.size();) {
        size_t length = Utf8Length(text, pos);
        if (length == 0) {
            out += "\\ufffd";
            ++pos;
            continue;
        }
        char c = text[pos];
        if (c == '"')
            out += "\\\"";
        else if (!AppendEscape(out, c, "\\u%04x"))
            out.append(text, pos, length);
        pos += length;
    }
    return out + "\"";
}

} // namespace

std::string TextReport(const Findings& f)
{
    std::ostringstream out;
    out << "os_version: " << f.osVersion.value_or("unknown") << '\n';
    out << "mode_selection_enabled: " << (f.modeSelectionEnabled ? "yes" : "no") << '\n';
    out << "processor: " << (f.processor ? std::to_string(*f.processor) : "unknown") << '\n';
    out << "efi: " << f.efi << '\n';
    out << "kernel_boot_mode: " << f.kernelBootMode << '\n';
    out << "kernel_mode: " << f.kernelMode << '\n';
    out << "mac_model: " << LineText(f.macModel) << '\n';
    out << "model_supported: " << LineText(f.modelSupported) << '\n';
    return out.str();
}

std::string JsonReport(const Findings& f)
{
    std::ostringstream out;
    out << "{\"os_version\": " << (f.osVersion ? JsonString(*f.osVersion) : "null");
    out << ", \"mode_selection_enabled\": " << (f.modeSelectionEnabled ? "true" : "false");
    out << ", \"processor\": " << (f.processor ? std::to_string(*f.processor) : "null");
    out << ", \"efi\": " << f.efi;
    out << ", \"kernel_boot_mode\": " << f.kernelBootMode;
    out << ", \"kernel_mode\": " << f.kernelMode;
    out << ", \"mac_model\": " << JsonString(f.macModel);
    out << ", \"model_supported\": " << JsonString(f.modelSupported);
    out << "}\n";
    return out.str();
}

} // namespace olv::inspect
