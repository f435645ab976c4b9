// The set command: checks the value against its type, stores it with the library's setter (or
// append, for the next element of an array) and saves the document.
#include "olvander/plist/plist.h"
#include "olvander/plist/plist_values.h"
#include "plist/plist_messages.h"
#include "plist/plist_text.h"
#include "plist/value_text.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/key_path.h"
#include "tools/olv-plist/texts.h"
#include "tools/olv-plist/xml_text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace olv::plisttool {
namespace {

enum class ValueType { String, Integer, Real, Boolean, Date, Data };

struct Value {
    ValueType type = ValueType::String;
    std::string text;
    double number = 0;
    bool flag = false;
    PlistDate date;
};

bool ParseType(const std::string& name, ValueType& type)
{
    static const std::pair<const char*, ValueType> kTypes[] = {
        { "string", ValueType::String },
        { "integer", ValueType::Integer },
        { "real", ValueType::Real },
        { "boolean", ValueType::Boolean },
        { "date", ValueType::Date },
        { "data", ValueType::Data },
    };
    for (const auto& [typeName, value] : kTypes) {
        if (plisttext::EqualsIgnoringCase(name, typeName)) {
            type = value;
            return true;
        }
    }
    return false;
}

// The value `text` as `type` asks; an empty message when it is one.
std::string ParseValue(ValueType type, const std::string& text, Value& value)
{
    value.type = type;
    value.text = text;
    switch (type) {
    case ValueType::String:
        return {};
    case ValueType::Integer: {
        const std::optional<valuetext::IntegerText> integer = valuetext::ReadInteger(text);
        if (integer && !integer->hex && !integer->plus) {
            value.number = std::strtod(text.c_str(), nullptr);
            // Stored through a double: refuse what would not come back digit for digit.
            const std::string exact = (integer->negative ? "-" : "") + std::string(integer->digits);
            if (plistnumber::IntegerText(value.number) == exact)
                return {};
        }
        return plistmessage::Format(kNotAnInteger, { text });
    }
    case ValueType::Real: {
        if (valuetext::IsDecimalReal(text)) {
            value.number = std::strtod(text.c_str(), nullptr);
            if (std::isfinite(value.number))
                return {};
        }
        return plistmessage::Format(kNotAReal, { text });
    }
    case ValueType::Boolean:
        for (const char* word : { "true", "yes", "1" }) {
            if (plisttext::EqualsIgnoringCase(text, word)) {
                value.flag = true;
                return {};
            }
        }
        for (const char* word : { "false", "no", "0" }) {
            if (plisttext::EqualsIgnoringCase(text, word))
                return {};
        }
        return plistmessage::Format(kNotABoolean, { text });
    case ValueType::Date:
        if (const auto date = PlistDate::FromText(text)) {
            value.date = *date;
            return {};
        }
        return plistmessage::Format(kNotADate, { text });
    case ValueType::Data: {
        if (valuetext::IsBase64(text))
            return {};
        return plistmessage::Format(kNotBase64, { text });
    }
    }
    return {};
}

void StoreByKey(plistDict& node, const std::string& key, const Value& value)
{
    switch (value.type) {
    case ValueType::String:
        node.SetString(key, value.text);
        break;
    case ValueType::Integer:
        node.SetInteger(key, value.number);
        break;
    case ValueType::Real:
        node.SetReal(key, value.number);
        break;
    case ValueType::Boolean:
        node.SetBoolean(key, value.flag);
        break;
    case ValueType::Date:
        node.SetDate(key, value.date);
        break;
    case ValueType::Data:
        node.SetData(key, value.text);
        break;
    }
}

// The next element of an array; empty message when appended.
std::string Append(plistDict& node, const Value& value)
{
    switch (value.type) {
    case ValueType::String:
        node.AppendString(value.text);
        break;
    case ValueType::Integer:
        if (value.number < std::numeric_limits<int32_t>::min()
            || value.number > std::numeric_limits<int32_t>::max())
            return plistmessage::Format(kOutOfArrayRange, { value.text });
        node.AppendInteger(static_cast<int32_t>(value.number));
        break;
    case ValueType::Real:
        node.AppendDouble(value.number);
        break;
    case ValueType::Boolean:
        node.AppendBoolean(value.flag);
        break;
    case ValueType::Date:
        node.AppendDate(value.date);
        break;
    case ValueType::Data:
        node.AppendData(value.text);
        break;
    }
    return {};
}

} // namespace

int CommandSet(const CommandArguments& args, Output& output)
{
    ValueType type = ValueType::String;
    if (!ParseType(args[2], type)) {
        output.err << plistmessage::Format(kUnknownType, { args[2] }) << '\n';
        return kWrongUsage;
    }
    Value value;
    if (const std::string why = ParseValue(type, args[3], value); !why.empty()) {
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
