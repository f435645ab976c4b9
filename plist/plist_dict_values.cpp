// Typed values of a node: getters with defaults, setters that keep an entry's type, appends.
#include "olvander/plist/plist_dict.h"

#include "plist_messages.h"
#include "plist_text.h"

namespace olv {
namespace {
// These are the type names written into entries and checked by CheckType; kDate also names the
// type in the mismatch messages of the numeric getters.
constexpr std::string_view kString = "string";
constexpr std::string_view kInteger = "integer";
constexpr std::string_view kReal = "real";
constexpr std::string_view kBoolean = "boolean";
constexpr std::string_view kDate = "date";
constexpr std::string_view kData = "data";

// The comparison ignores case, so a stored "TRUE" or "True" reads as true and any other text reads
// as false.
bool IsTrue(std::string_view value)
{
    return plisttext::EqualsIgnoringCase(value, "true");
}
} // namespace

// ---- Getters

std::string plistDict::GetValue(std::string_view key, std::string_view defaultValue)
{
    // A read of a missing key also writes: the default is first stored as a string entry, so later
    // reads find it.
    if (!Exists(key))
        SetString(key, defaultValue);
    SetError(false, {});
    const Entry* entry = Find(key);
    // Find can still come back empty after the default was stored; the default is then returned
    // without the error being set.
    if (!entry) // an array's element appended under a key that is no position
        return std::string(defaultValue);
    // When TypeOK refuses the key, the result is an empty string, not the default; an entry whose
    // value was dropped falls through to the error below.
    if (entry->hasValue())
        return TypeOK(key) ? entry->value() : std::string();
    SetError(true, plistmessage::Format(plistmessage::kKeyDoesNotExist, { key }));
    return {};
}

std::string plistDict::GetValue(std::string_view key)
{
    return GetValue(key, {});
}
std::string plistDict::GetString(std::string_view key, std::string_view defaultValue)
{
    return GetValue(key, defaultValue);
}
std::string plistDict::GetString(std::string_view key)
{
    return GetValue(key, {});
}
std::string plistDict::GetData(std::string_view key, std::string_view defaultValue)
{
    return GetValue(key, defaultValue);
}
std::string plistDict::GetData(std::string_view key)
{
    return GetValue(key, {});
}

// The default goes in as integer text before any check, so even a refused read leaves the key
// behind.
int32_t plistDict::GetInteger(std::string_view key, int32_t defaultValue)
{
    if (!Exists(key))
        SetInteger(key, defaultValue);
    // A refused type yields 0 rather than the default.
    if (!TypeOK(key))
        return 0;
    // Checked again because the store above may not have taken, for instance when CheckType
    // refused it.
    if (!Exists(key))
        return defaultValue;
    // A date's text would parse as a number, so dates are refused here with -1 and a type error.
    if (Find(key)->kind() == Kind::Date) {
        SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, kDate }));
        return -1;
    }
    // The text is read as a double first and then narrowed, so a real such as "2.5" also gives a
    // result through this getter.
    return plistnumber::DoubleToInt32(plistnumber::TextToDouble(GetValue(key)));
}

int32_t plistDict::GetInteger(std::string_view key)
{
    return GetInteger(key, 0);
}

double plistDict::GetDouble(std::string_view key, double defaultValue)
{
    if (!Exists(key))
        SetDouble(key, defaultValue);
    if (!TypeOK(key))
        return 0;
    if (!Exists(key))
        return defaultValue;
    if (Find(key)->kind() == Kind::Date) {
        SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, kDate }));
        return -1;
    }
    return plistnumber::TextToDouble(GetValue(key));
}

double plistDict::GetDouble(std::string_view key)
{
    return GetDouble(key, 0);
}

// The default is stored as a real before GetDouble, whose own store then finds the key present.
double plistDict::GetReal(std::string_view key, double defaultValue)
{
    if (!Exists(key))
        SetReal(key, defaultValue);
    return GetDouble(key, defaultValue);
}

double plistDict::GetReal(std::string_view key)
{
    return GetReal(key, 0);
}

// Only a boolean entry is read; any other type sets a mismatch error and returns false, not the
// default.
bool plistDict::GetBoolean(std::string_view key, bool defaultValue)
{
    if (!Exists(key))
        SetBoolean(key, defaultValue);
    const Entry* entry = Find(key);
    if (!entry)
        return defaultValue;
    if (entry->kind() == Kind::Boolean)
        return IsTrue(entry->value());
    SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, entry->type() }));
    return false;
}

bool plistDict::GetBoolean(std::string_view key)
{
    // Unlike the other getters, the boolean default without an argument is true.
    return GetBoolean(key, true);
}

PlistDate plistDict::GetDate(std::string_view key, const PlistDate& defaultValue)
{
    if (!Exists(key))
        SetDate(key, defaultValue);
    // A refused type or unparsable text gives the current time rather than the default.
    if (!TypeOK(key))
        return PlistDate::Now();
    if (!Exists(key))
        return defaultValue;
    std::string text = GetValue(key);
    if (std::optional<PlistDate> date = PlistDate::FromText(text))
        return *date;
    SetError(true, plistmessage::Format(plistmessage::kNotADate, { key }));
    return PlistDate::Now();
}

PlistDate plistDict::GetDate(std::string_view key)
{
    return GetDate(key, PlistDate::Now());
}

PlistColor plistDict::GetColor(std::string_view key, PlistColor defaultValue)
{
    if (!Exists(key))
        SetColor(key, defaultValue);
    const Entry* entry = Find(key);
    if (!entry)
        return defaultValue;
    // Colors are kept as string entries holding hex text; any other type sets a mismatch error and
    // gives a default-constructed color.
    if (entry->kind() == Kind::String)
        return PlistColor::FromHex(entry->value());
    SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, entry->type() }));
    return {};
}

PlistColor plistDict::GetColor(std::string_view key)
{
    return GetColor(key, PlistColor {});
}

// ---- Setters

void plistDict::StoreSetter(std::string_view key, std::string_view type, std::string value)
{
    // A zero from CheckType means the key holds another type; nothing is stored.
    if (CheckType(key, type) == 0)
        return;
    bool created = false;
    Entry& entry = EntryFor(key, created);
    // Keep is called only once SetScalar has returned, and TakeBack is told whether EntryFor made
    // the entry just now.
    TakeBack takeBack(*this, created);
    SetScalar(entry, type, value);
    takeBack.Keep();
    entry.mark_ = Entry::Mark::Unreported;
}

void plistDict::SetString(std::string_view key, std::string_view value)
{
    StoreSetter(key, kString, std::string(value));
}

// The value comes as a double and is written as integer text by IntegerText.
void plistDict::SetInteger(std::string_view key, double value)
{
    StoreSetter(key, kInteger, plistnumber::IntegerText(value));
}

// Setters write reals with OneDecimalText, while AppendDouble uses DoubleText.
void plistDict::SetDouble(std::string_view key, double value)
{
    StoreSetter(key, kReal, plistnumber::OneDecimalText(value));
}

void plistDict::SetReal(std::string_view key, double value)
{
    SetDouble(key, value);
}

void plistDict::SetBoolean(std::string_view key, bool value)
{
    StoreSetter(key, kBoolean, value ? "true" : "false");
    // SetBoolean and SetColor reset indexOf_ to -1; the other setters leave it.
    indexOf_ = -1;
}

void plistDict::SetData(std::string_view key, std::string_view base64)
{
    // Replaces any scalar, but never a dict or array: that would orphan its subtree.
    SetError(false, {});
    // This setter skips CheckType: a scalar of any type becomes data, and only containers are
    // refused.
    if (const Entry* entry = Find(key); entry && entry->isContainer()) {
        SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, entry->type() }));
        return;
    }
    bool created = false;
    Entry& entry = EntryFor(key, created);
    TakeBack takeBack(*this, created);
    SetScalar(entry, kData, base64);
    takeBack.Keep();
    entry.mark_ = Entry::Mark::Unreported;
}

void plistDict::SetDate(std::string_view key, const PlistDate& value)
{
    // Setters write dates with SQLDateTime; AppendDate uses PlistDateTime.
    StoreSetter(key, kDate, value.SQLDateTime());
}

void plistDict::SetColor(std::string_view key, PlistColor value)
{
    // The string check runs here and again inside StoreSetter.
    if (CheckType(key, kString) == 0)
        return;
    StoreSetter(key, kString, value.Hex());
    indexOf_ = -1;
}

// ---- Appends

bool plistDict::NextArrayKey(std::string& key)
{
    // Only arrays get a next key; the key is the entry count in decimal, so an array of 3 entries
    // appends under "3".
    if (!CheckArray())
        return false;
    indexOf_ = count();
    key = std::to_string(indexOf_);
    return true;
}

void plistDict::AppendInteger(int32_t value)
{
    AppendScalar(kInteger, std::to_string(value));
}
void plistDict::AppendDouble(double value)
{
    AppendScalar(kReal, plistnumber::DoubleText(value));
}
void plistDict::AppendString(std::string_view value)
{
    AppendScalar(kString, std::string(value));
}
void plistDict::AppendData(std::string_view base64)
{
    AppendScalar(kData, std::string(base64));
}
void plistDict::AppendBoolean(bool value)
{
    AppendScalar(kBoolean, value ? "true" : "false");
}
void plistDict::AppendDate(const PlistDate& value)
{
    AppendScalar(kDate, value.PlistDateTime());
}
void plistDict::AppendColor(PlistColor value)
{
    AppendScalar(kString, value.Hex());
}

// Adds an empty dict at the next position; AppendArray does the same with an array.
void plistDict::AppendDict()
{
    std::string key;
    bool created = false;
    if (!NextArrayKey(key))
        return;
    Entry& entry = EntryFor(key, created);
    TakeBack takeBack(*this, created);
    SetContainer(entry, false);
    takeBack.Keep();
}

void plistDict::AppendArray()
{
    std::string key;
    bool created = false;
    if (!NextArrayKey(key))
        return;
    Entry& entry = EntryFor(key, created);
    TakeBack takeBack(*this, created);
    SetContainer(entry, true);
    takeBack.Keep();
}

void plistDict::AppendScalar(std::string_view type, std::string value)
{
    std::string key;
    if (!NextArrayKey(key))
        return;
    // An array's keys are its positions, so the next one is never taken; a node whose keys were
    // given by hand may still hold it.
    bool created = false;
    // When an entry already holds that key, EntryFor returns it and its value is overwritten.
    Entry& entry = EntryFor(key, created);
    TakeBack takeBack(*this, created);
    SetScalar(entry, type, value);
    takeBack.Keep();
}

} // namespace olv
