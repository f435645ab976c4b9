// The node model: entry storage, key lookup, structure, cursor and error recording.
#include "olvander/plist/plist_dict.h"

#include "base/exceptions.h"
#include "olvander/plist/plist.h"
#include "plist_messages.h"
#include "plist_text.h"

#include <array>
#include <cassert>
#include <cstring>

namespace olv {
namespace {

using Kind = plistDict::Kind;

// The order must follow the first eight Kind values: KindOfName casts a position in this array to
// Kind, and TypeNameOf indexes it by Kind.
constexpr std::array<std::string_view, 8> kKindNames
    = { "string", "integer", "real", "boolean", "date", "data", "dict", "array" };

// The exact match is tried first, then a match that ignores case. For example, "Integer" fails the
// first loop and gives Kind::Integer in the second, while "float" gives Kind::Other.
Kind KindOfName(std::string_view type)
{
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (type == kKindNames[i])
            return static_cast<Kind>(i);
    }
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (plisttext::EqualsIgnoringCase(type, kKindNames[i]))
            return static_cast<Kind>(i);
    }
    return Kind::Other;
}

} // namespace

// ---- Entry

// A library of 50,000 tracks holds a million of them.
static_assert(sizeof(plistDict::Entry) == 24, "an entry is a key, a value and its marks in 24 bytes");

const std::string& plistDict::Entry::key() const
{
    // Returning a function-level static means that callers of an entry without a key still receive
    // a reference that stays valid.
    static const std::string none;
    return key_ ? key_->text : none;
}

std::optional<bool> plistDict::Entry::searched() const
{
    // There are three answers: nullopt for an unmarked entry, true for a reported one, and false
    // for any other mark.
    if (mark_ == Mark::None)
        return std::nullopt;
    return mark_ == Mark::Reported;
}

// ---- Construction

void plistDict::DestroyNode(plistDict* node)
{
    assert(node && node->store_);
    // The node was built in store memory by placement new in SetContainer. It is therefore
    // destroyed by an explicit destructor call and given back to the store, never deleted.
    const std::shared_ptr<PlistStore> store = node->store_; // the node may hold its last reference
    node->~plistDict();
    store->Free(node, sizeof(plistDict));
}

plistDict::plistDict() = default;

const std::string& plistDict::name() const
{
    // An array's child has no name of its own; its name is the store's number text for its
    // position in the parent.
    if (parent_ && parent_->isArray_)
        return store_->Number(position_).text;
    static const std::string none;
    return name_ ? name_->text : none;
}
plistDict::~plistDict()
{
    // Tells the owning document that this node is going, so the document can drop any pointer it
    // holds to it.
    if (rootClass_)
        rootClass_->ForgetNode(this);
}

void plistDict::Touch()
{
    // Only nodes bound to a document report edits.
    if (rootClass_)
        rootClass_->NoteEdit();
}

PlistStore& plistDict::Store()
{
    // The store is created on first use. Children share their parent's store, which SetContainer
    // copies into them.
    if (!store_)
        store_ = std::make_shared<PlistStore>();
    return *store_;
}

void plistDict::Reset(std::string_view name, bool isArray, plistDict* parent, plist* rootClass)
{
    // Counted as an edit before anything is cleared. The cursor returns to the first entry and
    // eof_ is cleared.
    Touch();
    entries_.Clear();
    index_.reset();
    name_ = &Store().Intern(name);
    isArray_ = isArray;
    uidShapedDict_ = false;
    parent_ = parent;
    rootClass_ = rootClass;
    indexOf_ = -1;
    currentIndex_ = 0;
    eof_ = false;
}

// ---- Entries

plistDict::Kind plistDict::KindOf(std::string_view type)
{
    return KindOfName(type);
}

void plistDict::SetScalarKept(Entry& entry, std::string_view type, std::string_view kept)
{
    SetScalarKept(entry, type, KindOf(type), kept);
}

const PlistStore::Key* plistDict::TypeNameOf(std::string_view type, Kind kind)
{
    // A type written exactly as its kind's name stores no type name (null). "Integer", or an
    // unknown type such as "float", is interned and kept.
    if (kind != Kind::Other && type == kKindNames[static_cast<size_t>(kind)])
        return nullptr;
    return &Store().Intern(type);
}

void plistDict::SetScalarKept(Entry& entry, std::string_view type, Kind kind, std::string_view kept)
{
    // Made whole before the entry changes, so that running out of memory changes nothing.
    PlistEntryValue value = PlistEntryValue::Viewed(kind, TypeNameOf(type, kind), kept);
    // Touch runs only after the new value has been built, so a failed build records no edit.
    Touch();
    entry.held() = std::move(value);
}

void plistDict::SetScalar(Entry& entry, std::string_view type, std::string_view value)
{
    // Copied before the old text goes: `value` may be a view of it.
    const Kind kind = KindOf(type);
    PlistEntryValue copy = PlistEntryValue::Copied(kind, TypeNameOf(type, kind), value);
    Touch();
    entry.held() = std::move(copy);
}

std::string_view plistDict::KeepText(std::string_view text)
{
    return Store().Keep(text);
}

const PlistStore::Key& plistDict::InternKey(std::string_view key)
{
    return Store().Intern(key);
}

void plistDict::LoadKept(const PlistStore::Key& key, Kind kind, std::string_view kept)
{
    bool created = false;
    // An array appends every value, while a dict goes through ExactEntryFor for the key.
    Entry& entry = isArray_ ? AppendElement() : ExactEntryFor(key, created);
    SetScalarKept(entry, kKindNames[static_cast<size_t>(kind)], kind, kept);
    if (isArray_)
        indexOf_ = count();
}

plistDict& plistDict::LoadKeptContainer(const PlistStore::Key& key, bool isArray, size_t entries)
{
    bool created = false;
    Entry& entry = isArray_ ? AppendElement() : ExactEntryFor(key, created);
    plistDict& child = SetContainer(entry, isArray);
    // Reserves room for the entry count the caller already knows, before the entries are loaded.
    child.entries_.Reserve(child.Store(), entries);
    if (isArray_)
        indexOf_ = count();
    if (isArray)
        child.indexOf_ = 0;
    return child;
}

plistDict& plistDict::SetContainer(Entry& entry, bool isArray)
{
    Touch();
    PlistStore& store = Store();
    // Constructed in memory allocated from the shared store. DestroyNode later frees it back to
    // that store.
    auto* child = new (store.Allocate(sizeof(plistDict))) plistDict();
    entry.held() = PlistEntryValue::Node(isArray, child); // owned from here on, also should Reset throw
    child->store_ = store_;
    if (isArray_) {
        assert(&entry >= entries_.begin() && &entry < entries_.end());
        // position_ is the entry's index in this array, and name() turns it into text.
        child->position_ = static_cast<uint32_t>(&entry - entries_.begin());
    }
    // The child's name is its key under a dict, and empty under an array.
    child->Reset(
        isArray_ ? std::string_view() : std::string_view(entry.key_->text), isArray, this, rootClass_);
    return *child;
}

const plistDict::Entry* plistDict::Find(std::string_view key) const
{
    uint32_t position = PositionOf(key);
    if (position == kNoPosition)
        return nullptr;
    KeyAt(position);
    return &entries_[position];
}

const plistDict::Entry& plistDict::EntryAt(int32_t position) const
{
    // A negative position, or one at or past count(), throws instead of reading out of range.
    if (position < 0 || static_cast<size_t>(position) >= entries_.size())
        throw OutOfBoundsException("plistDict.EntryAt");
    KeyAt(static_cast<size_t>(position));
    return entries_[static_cast<size_t>(position)];
}

// ---- Structure and lookup

bool plistDict::Exists(std::string_view key) const
{
    return PositionOf(key) != kNoPosition;
}

int32_t plistDict::count() const
{
    return static_cast<int32_t>(entries_.size());
}

std::string plistDict::GetType(std::string_view key) const
{
    const Entry* entry = Find(key);
    if (!entry)
        throw KeyNotFoundException(std::string(key));
    return std::string(entry->type());
}

plistDict* plistDict::child(std::string_view name)
{
    if (const Entry* entry = Find(name)) {
        // An existing container is returned without touching the error state.
        if (entry->child())
            return entry->child();
        // A scalar has no child and gets none: record why, as AddChild does.
        AddChild(name);
        return nullptr;
    }
    AddChild(name);
    // In an array a name that is no position appends an element, which the name does not find.
    return isArray_ ? entries_.back().child() : Find(name)->child();
}

plistDict* plistDict::index(int32_t i)
{
    // An array is indexed directly, and a scalar element gives null. A dict looks the number up as
    // a key, so index(2) finds the key "2".
    if (isArray_)
        return i >= 0 && static_cast<size_t>(i) < entries_.size() ? entries_[static_cast<size_t>(i)].child()
                                                                  : nullptr;
    const Entry* entry = Find(std::to_string(i));
    return entry ? entry->child() : nullptr;
}

void plistDict::AddChild(std::string_view name)
{
    // The error is cleared first, so a successful add leaves no error set.
    SetError(false, {});
    bool created = false;
    Entry& entry = EntryFor(name, created);
    if (!created) {
        SetError(true, plistmessage::Format(plistmessage::kChildExists, { name }));
        return;
    }
    TakeBack takeBack(*this, created);
    SetContainer(entry, false);
    // Keep is reached only once SetContainer has returned without throwing.
    takeBack.Keep();
    // A new container is marked Unreported, so searched() gives false for it rather than nullopt.
    entry.mark_ = Entry::Mark::Unreported;
}

bool plistDict::AddArray(std::string_view name)
{
    SetError(false, {});
    bool created = false;
    Entry& entry = EntryFor(name, created);
    if (!created) {
        SetError(true, plistmessage::Format(plistmessage::kArrayExists, { name }));
        return false;
    }
    TakeBack takeBack(*this, created);
    SetContainer(entry, true);
    takeBack.Keep();
    entry.mark_ = Entry::Mark::Unreported;
    return true;
}

bool plistDict::CheckArray()
{
    SetError(false, {});
    if (isArray_)
        return true;
    SetError(true, plistmessage::Format(plistmessage::kNotAnArray, { name() }));
    return false;
}

void plistDict::SetError(bool flag, std::string_view message)
{
    if (rootClass_)
        rootClass_->RecordError(flag, std::string(message));
}

bool plistDict::TypeOK(std::string_view key)
{
    const Entry* entry = Find(key);
    // Only an existing container is refused; a missing key or a scalar passes. The error is
    // recorded only when the node belongs to a document.
    if (!entry || !entry->isContainer())
        return true;
    if (rootClass_)
        SetError(true, plistmessage::Format(plistmessage::kIllegalType, { key, entry->type() }));
    return false;
}

int32_t plistDict::CheckType(std::string_view key, std::string_view type)
{
    SetError(false, {});
    const Entry* entry = Find(key);
    // Returns 2 when the key is missing, 1 when the type matches ignoring case (for example "DICT"
    // against "dict"), and 0 with an error on a mismatch.
    if (!entry)
        return 2;
    if (plisttext::EqualsIgnoringCase(entry->type(), type))
        return 1;
    SetError(true, plistmessage::Format(plistmessage::kTypeMismatch, { key, entry->type() }));
    return 0;
}

std::string plistDict::MakeTwo(int32_t n)
{
    std::string text = std::to_string(n);
    // Pads to two digits: 7 gives "07", and 12 stays "12".
    return n < 10 ? "0" + text : text;
}

// ---- Cursor

void plistDict::MoveFirst()
{
    currentIndex_ = 0;
    eof_ = false;
}

void plistDict::MoveNext()
{
    ++currentIndex_;
    // Moving past the last entry wraps to 0 and sets eof_. In an empty node count() - 1 is -1, so
    // the first MoveNext already sets eof_.
    if (currentIndex_ > count() - 1) {
        currentIndex_ = 0;
        eof_ = true;
    }
}

void plistDict::MoveLast()
{
    // In an empty node this leaves currentIndex_ at -1; eof_ is not changed.
    currentIndex_ = count() - 1;
}

std::string plistDict::CurrentKey()
{
    // An index out of range, such as the -1 MoveLast leaves in an empty node, sets eof_, resets to
    // 0 and gives the empty key.
    if (currentIndex_ < 0 || currentIndex_ > count() - 1) {
        eof_ = true;
        currentIndex_ = 0;
        return {};
    }
    return KeyAt(static_cast<size_t>(currentIndex_));
}

} // namespace olv
