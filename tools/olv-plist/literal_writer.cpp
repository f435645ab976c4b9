#include "tools/olv-plist/literal_writer.h"

#include "plist/plist_messages.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/json_reader.h"
#include "tools/olv-plist/texts.h"

#include <filesystem>

namespace olv::plisttool {
namespace {

void AppendString(const std::string& text, Literal literal, std::string& out)
{
    out += literal == Literal::Objc ? "@\"" : "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

std::string KeyPathOf(const std::string& parent, const std::string& key)
{
    return parent.empty() ? key : parent + "." + key;
}

// Nesting is bounded by the reader's depth limit, so the walk may recurse.
bool AppendNode(const plistDict& node, Literal literal, int depth, const std::string& path, std::string& out,
    std::string& why)
{
    const bool objc = literal == Literal::Objc;
    const bool array = node.isArray();
    if (node.count() == 0) {
        out += objc ? (array ? "@[]" : "@{}") : (array ? "[]" : "[:]");
        return true;
    }
    out += objc ? (array ? "@[\n" : "@{\n") : "[\n";
    const std::string indent(static_cast<size_t>(depth + 1) * 4, ' ');
    for (int32_t position : SortedPositions(node)) {
        const plistDict::Entry& entry = node.EntryAt(position);
        const std::string at = KeyPathOf(path, array ? std::to_string(position) : entry.key());
        out += indent;
        if (!array) {
            AppendString(entry.key(), literal, out);
            out += " : ";
        }
        if (entry.isContainer() && entry.child()) {
            if (!AppendNode(*entry.child(), literal, depth + 1, at, out, why))
                return false;
        } else {
            switch (entry.kind()) {
            case plistDict::Kind::String:
                AppendString(entry.value(), literal, out);
                break;
            case plistDict::Kind::Integer:
            case plistDict::Kind::Real:
                out += objc ? "@" + std::string(entry.value()) : std::string(entry.value());
                break;
            case plistDict::Kind::Boolean:
                out += entry.value() == "true" ? (objc ? "@YES" : "true") : (objc ? "@NO" : "false");
                break;
            default:
                why = plistmessage::Format(kNoLiteral, { at, std::string(entry.type()) });
                return false;
            }
        }
        out += ",\n";
    }
    out += std::string(static_cast<size_t>(depth) * 4, ' ') + (objc ? (array ? "]" : "}") : "]");
    return true;
}

} // namespace

std::string LiteralName(const std::string& file)
{
    std::string name = file == "-" ? "stdin" : std::filesystem::path(file).stem().string();
    for (char& c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            c = '_';
    }
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        name.insert(0, "_");
    return name;
}

bool WriteLiteral(const plistDict& root, Literal literal, const std::string& name, const std::string& source,
    std::string& text, std::string& why)
{
    std::string body;
    if (!AppendNode(root, literal, 0, {}, body, why))
        return false;
    text = "/// Generated from " + source + "\n";
    if (literal == Literal::Swift) {
        text += "let " + name + " = " + body + "\n";
    } else {
        text += "__attribute__((visibility(\"hidden\")))\n";
        text += std::string(root.isArray() ? "NSArray" : "NSDictionary") + " * const " + name + " = " + body
            + ";\n";
    }
    return true;
}

std::string ObjcHeader(const plistDict& root, const std::string& name, const std::string& source)
{
    return "/// Generated from " + source + "\n#import <Foundation/Foundation.h>\n"
        + "__attribute__((visibility(\"hidden\")))\nextern " + (root.isArray() ? "NSArray" : "NSDictionary")
        + " * const " + name + ";\n";
}

} // namespace olv::plisttool
