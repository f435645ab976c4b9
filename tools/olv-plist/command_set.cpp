// The set command: checks the value against its type, stores it with the library's setter (or
// append, for the next element of an array) and saves the document.
#include "olvander/plist/plist.h"
#include "olvander/plist/plist_values.h"
#include "plist/plist_messages.h"
#include "plist/plist_text.h"
#include "plist/typed_value.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/key_path.h"
#include "tools/olv-plist/texts.h"
#include "tools/olv-plist/value_messages.h"
#include "tools/olv-plist/xml_text.h"

#include <limits>
#include <ostream>

namespace olv::plisttool {
namespace {

using typedvalue::Type;
using typedvalue::Value;

bool ParseType(const std::string& name, Type& type)
{
    static const std::pair<const char*, Type> kTypes[] = {
        { "string", Type::String },
        { "integer", Type::Integer },
        { "real", Type::Real },
        { "boolean", Type::Boolean },
        { "date", Type::Date },
        { "data", Type::Data },
    };
    for (const auto& [typeName, value] : kTypes) {
        if (plisttext::EqualsIgnoringCase(name, typeName)) {
            type = value;
            return true;
        }
    }
    return false;
}

void StoreByKey(plistDict& node, const std::string& key, const Value& value)
{
    switch (value.type) {
    case Type::String:
        node.SetString(key, value.text);
        break;
    case Type::Integer:
        node.SetInteger(key, value.number);
        break;
    case Type::Real:
        node.SetReal(key, value.number);
        break;
    case Type::Boolean:
        node.SetBoolean(key, value.flag);
        break;
    case Type::Date:
        node.SetDate(key, value.date);
        break;
    case Type::Data:
        node.SetData(key, value.text);
        break;
    }
}

// The next element of an array; empty message when appended.
std::string Append(plistDict& node, const Value& value)
{
    switch (value.type) {
    case Type::String:
        node.AppendString(value.text);
        break;
    case Type::Integer:
        if (value.number < std::numeric_limits<int32_t>::min()
            || value.number > std::numeric_limits<int32_t>::max())
            return plistmessage::Format(kOutOfArrayRange, { value.text });
        node.AppendInteger(static_cast<int32_t>(value.number));
        break;
    case Type::Real:
        node.AppendDouble(value.number);
        break;
    case Type::Boolean:
        node.AppendBoolean(value.flag);
        break;
    case Type::Date:
        node.AppendDate(value.date);
        break;
    case Type::Data:
        node.AppendData(value.text);
        break;
    }
    return {};
}

} // namespace

int CommandSet(const CommandArguments& args, Output& output)
{
    Type type = Type::String;
    if (!ParseType(args[2], type)) {
        output.err << plistmessage::Format(kUnknownType, { args[2] }) << '\n';
        return kWrongUsage;
    }
    // The library's integer setter takes a double.
    const Value value = typedvalue::Read(type, args[3], { /*integerThroughDouble=*/true });
    if (const std::string why = ValueFaultMessage(value.fault, args[3]); !why.empty()) {
        output.err << why << '\n';
        return kWrongUsage;
    }
    // The library would keep such characters (as references only it reads back); other programs
    // could not read the file at all.
    if (const std::string bad = NotXmlText(args[3]); !bad.empty()) {
        output.err << plistmessage::Format(kNotXmlValue, { bad }) << '\n';
        return kWrongUsage;
    }
    for (const std::string& key : SplitKeyPath(args[1])) {
        if (const std::string bad = NotXmlText(key); !bad.empty()) {
            output.err << plistmessage::Format(kNotXmlKey, { bad }) << '\n';
            return kWrongUsage;
        }
    }

    CommandDocument opened;
    if (!opened.Open(args[0], CommandDocument::Use::Edit, output))
        return kFailed;
    plist& document = opened.document();
    const std::vector<std::string> path = SplitKeyPath(args[1]);
    const std::string& key = path.back();
    std::string message;
    plistDict* node = WalkToParent(document.root(), path, true, message);
    const plistDict::Entry* entry = node ? node->Find(key) : nullptr;
    if (entry && entry->isContainer()) {
        message = plistmessage::Format(plistmessage::kIllegalType, { entry->key(), entry->type() });
    } else if (node && !entry && node->isArray()) {
        if (key == std::to_string(node->count()))
            message = Append(*node, value);
        else
            message = plistmessage::Format(plistmessage::kKeyDoesNotExist, { key });
    } else if (node) {
        StoreByKey(*node, key, value);
    }
    if (message.empty() && document.error())
        message = document.errorMessage();
    if (!message.empty()) {
        output.err << message << '\n';
        return kFailed;
    }

    return opened.Save(output.err) ? kSucceeded : kFailed;
}

} // namespace olv::plisttool
