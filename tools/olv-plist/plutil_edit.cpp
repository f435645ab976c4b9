#include "tools/olv-plist/plutil_edit.h"

#include "olvander/plist/plist.h"
#include "plist/plist_messages.h"
#include "plist/plist_text.h"
#include "plist/text_output_stream.h"
#include "plist/typed_value.h"
#include "tools/olv-plist/any_value.h"
#include "tools/olv-plist/convert.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/json_reader.h"
#include "tools/olv-plist/output_target.h"
#include "tools/olv-plist/texts.h"
#include "tools/olv-plist/tree_edit.h"
#include "tools/olv-plist/value_messages.h"
#include "tools/olv-plist/xml_text.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace olv::plisttool {
namespace {

std::vector<std::string> SplitDotted(const std::string& path)
{
    std::vector<std::string> keys(1);
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && i + 1 < path.size())
            keys.back() += path[++i];
        else if (path[i] == '.')
            keys.emplace_back();
        else
            keys.back() += path[i];
    }
    return keys;
}

// The node that holds the last key of `keys`; nil after saying why.
plistDict* Parent(plistDict& root, const std::vector<std::string>& keys, Output& output)
{
    plistDict* node = &root;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const int32_t at = ExactPosition(*node, keys[i]);
        const plistDict::Entry* entry = at < 0 ? nullptr : &node->EntryAt(at);
        if (!entry || !entry->isContainer()) {
            output.err << plistmessage::Format(kNoValueAtPath, { keys[i] }) << '\n';
            return nullptr;
        }
        node = entry->child();
    }
    return node;
}

// Where the value at `keyPath` stands: its node and position; nil after saying why.
plistDict* ValueAt(plistDict& root, const std::string& keyPath, int32_t& at, Output& output)
{
    const std::vector<std::string> keys = SplitDotted(keyPath);
    plistDict* node = Parent(root, keys, output);
    if (!node)
        return nullptr;
    at = ExactPosition(*node, keys.back());
    if (at < 0) {
        output.err << plistmessage::Format(kNoValueAtPath, { keys.back() }) << '\n';
        return nullptr;
    }
    return node;
}

struct NewValue {
    bool container = false;
    bool isArray = false;
    std::string type;
    std::string text;
    // What a container given as XML or JSON holds, copied into the new one.
    std::shared_ptr<plistDict> content;
};

// The first key or string under `node` that XML 1.0 cannot carry, as a message; empty when none.
std::string FirstNotXmlText(const plistDict& node)
{
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        if (const std::string bad = node.isArray() ? std::string() : NotXmlText(entry.key()); !bad.empty())
            return plistmessage::Format(kNotXmlKey, { bad });
        if (entry.isContainer() && entry.child()) {
            if (std::string why = FirstNotXmlText(*entry.child()); !why.empty())
                return why;
        } else if (const std::string bad = NotXmlText(entry.value()); !bad.empty()) {
            return plistmessage::Format(kNotXmlValue, { bad });
        }
    }
    return {};
}

// Containers nested in `node`, itself one.
int Depth(const plistDict& node)
{
    int deepest = 0;
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        if (entry.isContainer() && entry.child())
            deepest = std::max(deepest, Depth(*entry.child()));
    }
    return deepest + 1;
}

// A value given as a property list's XML text or as JSON text: any value, containers with all
// they hold.
bool ParseCompoundValue(const std::string& option, const std::string& text, NewValue& value, std::string& why)
{
    auto tree = std::make_shared<plistDict>();
    bool lone = false;
    if (option == "xml" && !ReadAnyTopLevel(text, *tree, lone, why)) {
        why = plistmessage::Format(kBadXmlValue, { why });
        return false;
    }
    if (option == "json" && !ReadJsonValue(text, *tree, lone, why)) {
        why = plistmessage::Format(kBadJsonValue, { why });
        return false;
    }
    why = FirstNotXmlText(*tree);
    if (!why.empty())
        return false;
    if (lone && !tree->EntryAt(0).isContainer()) {
        value.type = tree->EntryAt(0).type();
        value.text = tree->EntryAt(0).value();
        return true;
    }
    value.container = true;
    value.isArray = lone ? tree->EntryAt(0).child()->isArray() : tree->isArray();
    value.content = lone ? std::shared_ptr<plistDict>(tree, tree->EntryAt(0).child()) : tree;
    return true;
}

bool ParseNewValue(const std::string& option, const std::string& text, NewValue& value, std::string& why)
{
    static const std::pair<const char*, typedvalue::Type> kScalars[] = {
        { "string", typedvalue::Type::String },
        { "bool", typedvalue::Type::Boolean },
        { "integer", typedvalue::Type::Integer },
        { "float", typedvalue::Type::Real },
        { "date", typedvalue::Type::Date },
        { "data", typedvalue::Type::Data },
    };
    for (const auto& [name, type] : kScalars) {
        if (option != name)
            continue;
        typedvalue::Rules rules;
        rules.anyTextIsBoolean = true;
        const typedvalue::Value read = typedvalue::Read(type, text, rules);
        why = ValueFaultMessage(read.fault, text);
        if (const std::string bad = type == typedvalue::Type::String ? NotXmlText(text) : std::string();
            !bad.empty())
            why = plistmessage::Format(kNotXmlValue, { bad });
        value.type = typedvalue::TypeName(type);
        value.text = read.text;
        return why.empty();
    }
    if (option == "xml" || option == "json")
        return ParseCompoundValue(option, text, value, why);
    value.text = text;
    if (option == "dictionary" || option == "array") {
        value.container = true;
        value.isArray = option == "array";
    }
    return true;
}

void Store(plistDict& node, const std::string& key, const NewValue& value)
{
    if (!value.container) {
        node.LoadScalar(key, value.type, value.text);
        return;
    }
    plistDict& container = node.LoadContainer(key, value.isArray);
    if (value.content)
        CopyEntries(*value.content, container);
}

// Storing `value` in `node` would nest containers deeper than a reader keeps.
bool TooDeep(const plistDict& node, const NewValue& value)
{
    if (!value.container)
        return false;
    int depth = 0;
    for (const plistDict* at = &node; at; at = at->parent())
        ++depth;
    // An empty -dictionary or -array is one level itself.
    return depth + (value.content ? Depth(*value.content) : 1) > plistDict::kMaxDepth;
}

int TooDeepFailure(Output& output)
{
    output.err << plistmessage::Format(kValueTooDeep, { std::to_string(plistDict::kMaxDepth) }) << '\n';
    return kFailed;
}

// Appends the value to the array, then moves the elements from `position` on behind it.
void InsertInArray(plistDict& array, int32_t position, const NewValue& value)
{
    Store(array, {}, value);
    MoveLastTo(array, position);
}

// Where an edit goes: back into FILE, or, with -o (and for standard input, which cannot be
// written back), to OUT or standard output, FILE being only read.
struct EditTarget {
    CommandDocument::Use use = CommandDocument::Use::Edit;
    std::string out; // when not in place
};

EditTarget TargetOf(const std::string& file, const std::string* outPath)
{
    EditTarget target;
    if (outPath && file != "-" && StreamOf(*outPath) < 0 && SameFile(file, *outPath))
        return target;
    if (!outPath && file != "-")
        return target;
    target.use = CommandDocument::Use::Transform;
    target.out = outPath ? *outPath : "-";
    return target;
}

int Write(CommandDocument& opened, const EditTarget& target, Output& output)
{
    if (target.use == CommandDocument::Use::Edit)
        return opened.Save(output.err) ? kSucceeded : kFailed;
    std::string bytes;
    std::string why;
    if (!opened.Encode(bytes, why)) {
        output.err << plistmessage::Format(kCouldNotWrite, { target.out, why }) << '\n';
        return kFailed;
    }
    return WriteResult(target.out, bytes, false, output) ? kSucceeded : kFailed;
}

// The name plutil gives the type of `entry`'s value.
std::string PlutilTypeName(const plistDict::Entry& entry)
{
    switch (entry.kind()) {
    case plistDict::Kind::Boolean:
        return "bool";
    case plistDict::Kind::Real:
        return "float";
    case plistDict::Kind::Dict:
        return "dictionary";
    default:
        return std::string(entry.type());
    }
}

} // namespace

bool IsPlutilExpectType(const std::string& type)
{
    for (const char* name : { "bool", "integer", "float", "string", "date", "data", "dictionary", "array" }) {
        if (type == name)
            return true;
    }
    return false;
}

bool IsPlutilValueType(const std::string& option)
{
    for (const char* type : { "-bool", "-integer", "-float", "-string", "-date", "-data", "-xml", "-json",
             "-dictionary", "-array" }) {
        if (option == type)
            return true;
    }
    return false;
}

// False, with the reason told, when `expect` names another type than the entry's.
bool IsOfExpectedType(
    const plistDict::Entry& entry, const std::string& keyPath, const std::string* expect, Output& output)
{
    const std::string type = PlutilTypeName(entry);
    if (!expect || type == *expect)
        return true;
    output.err << plistmessage::Format(kExpectMismatch, { keyPath, type, *expect }) << '\n';
    return false;
}

int ExtractValue(const std::string& file, const std::string& keyPath, Format format, bool pretty,
    bool newLine, const std::string* outPath, const std::string* expect, Output& output)
{
    // Without -o the value goes to standard output: FILE is only read.
    const std::string target = outPath ? *outPath : "-";
    const bool inPlace = StreamOf(target) < 0 && file != "-" && SameFile(file, target);
    CommandDocument opened;
    if (!opened.Open(file, inPlace ? CommandDocument::Use::Edit : CommandDocument::Use::Read, output))
        return kFailed;
    if (opened.document().incomplete() != plist::Incomplete::No) {
        output.err << plistmessage::Format(kNotConvertedIncomplete, { opened.IncompleteMessage() }) << '\n';
        return kFailed;
    }
    int32_t at = -1;
    plistDict* node = ValueAt(opened.document().root(), keyPath, at, output);
    if (!node)
        return kFailed;
    if (!IsOfExpectedType(node->EntryAt(at), keyPath, expect, output))
        return kFailed;
    std::string bytes;
    std::string why;
    if (!EncodeEntry(*node, at, format, pretty, bytes, why)) {
        output.err << plistmessage::Format(kCouldNotConvert, { keyPath, why }) << '\n';
        return kFailed;
    }
    if (format == Format::Raw && !newLine && !bytes.empty())
        bytes.pop_back();
    return WriteResult(target, bytes, inPlace, output) ? kSucceeded : kFailed;
}

int PrintValueType(
    const std::string& file, const std::string& keyPath, const std::string* expect, Output& output)
{
    CommandDocument opened;
    if (!opened.Open(file, CommandDocument::Use::Read, output))
        return kFailed;
    int32_t at = -1;
    const plistDict* node = ValueAt(opened.document().root(), keyPath, at, output);
    const bool told = node && IsOfExpectedType(node->EntryAt(at), keyPath, expect, output);
    if (told)
        output.out.WriteLine(PlutilTypeName(node->EntryAt(at)));
    // Of a file not read whole, what was read is told, with the warning reading commands give.
    const int finished = opened.Finish(output.err);
    return told ? finished : kFailed;
}

int RemoveValue(
    const std::string& file, const std::string& keyPath, const std::string* outPath, Output& output)
{
    const EditTarget target = TargetOf(file, outPath);
    CommandDocument opened;
    if (!opened.Open(file, target.use, output))
        return kFailed;
    int32_t at = -1;
    plistDict* node = ValueAt(opened.document().root(), keyPath, at, output);
    if (!node)
        return kFailed;
    if (node->isArray())
        node->Remove(at);
    else
        node->Remove(std::string_view(node->EntryAt(at).key()));
    return Write(opened, target, output);
}

int EditValue(const std::string& file, const std::string& keyPath, EditMode mode, const std::string& type,
    const std::string& value, const std::string* outPath, Output& output)
{
    NewValue newValue;
    std::string why;
    if (!ParseNewValue(type, value, newValue, why)) {
        output.err << why << '\n';
        return kFailed;
    }
    const std::vector<std::string> keys = SplitDotted(keyPath);
    for (const std::string& key : keys) {
        if (const std::string bad = NotXmlText(key); !bad.empty()) {
            output.err << plistmessage::Format(kNotXmlKey, { bad }) << '\n';
            return kFailed;
        }
    }
    const EditTarget target = TargetOf(file, outPath);
    CommandDocument opened;
    if (!opened.Open(file, target.use, output))
        return kFailed;
    plistDict& root = opened.document().root();
    plistDict* node = nullptr;
    std::string key;
    if (mode == EditMode::Append) {
        // The path names the array itself.
        plistDict* parent = keyPath.empty() ? nullptr : Parent(root, keys, output);
        if (!keyPath.empty() && !parent)
            return kFailed;
        const int32_t at = parent ? ExactPosition(*parent, keys.back()) : -1;
        node = keyPath.empty() ? &root : at < 0 ? nullptr : parent->EntryAt(at).child();
        if (!node || !node->isArray()) {
            output.err << plistmessage::Format(kNotAnArrayAtPath, { keyPath }) << '\n';
            return kFailed;
        }
        if (TooDeep(*node, newValue))
            return TooDeepFailure(output);
        Store(*node, {}, newValue);
    } else {
        node = Parent(root, keys, output);
        if (!node)
            return kFailed;
        key = keys.back();
        if (TooDeep(*node, newValue))
            return TooDeepFailure(output);
        const int32_t at = ExactPosition(*node, key);
        if (node->isArray()) {
            const long position = ArrayPosition(key);
            if (position < 0 || position > node->count()) {
                output.err << plistmessage::Format(kNoValueAtPath, { key }) << '\n';
                return kFailed;
            }
            if (mode == EditMode::Replace && at >= 0)
                node->Remove(at);
            InsertInArray(*node, static_cast<int32_t>(position), newValue);
        } else {
            if (mode == EditMode::Insert && at >= 0) {
                output.err << plistmessage::Format(kKeyExists, { key }) << '\n';
                return kFailed;
            }
            Store(*node, key, newValue);
        }
    }
    if (opened.document().error()) {
        output.err << opened.document().errorMessage() << '\n';
        return kFailed;
    }
    return Write(opened, target, output);
}

} // namespace olv::plisttool
