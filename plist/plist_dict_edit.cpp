// Tree editing: removing, copying, moving and renaming entries, and a node's path from the root.
//
// Every operation keeps the tree whole: a container is found under its key after any edit, a
// copy shares no node with its source, and an edit that cannot be done completely changes
// nothing (it records why instead).
#include "olvander/plist/plist_dict.h"

#include "plist_edit_messages.h"
#include "plist_text.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace olv {
namespace {

// The element number that `key` spells in an array: decimal digits without leading zeros.
bool ParseIndex(std::string_view key, int32_t& index)
{
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0'))
        return false;
    int64_t value = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX)
        return false;
    index = static_cast<int32_t>(value);
    return true;
}

} // namespace

// ---- Removing

void plistDict::Remove(int32_t position)
{
    SetError(false, {});
    if (!isArray_) {
        SetError(true, plistmessage::Format(plistmessage::kNotAnArray, { name() }));
        return;
    }
    if (position < 0 || position > count() - 1 || !RemoveElement(position))
        SetError(true, plistmessage::Format(plistmessage::kSubscriptOutOfRange));
}

void plistDict::Remove(std::string_view key)
{
    SetError(false, {});
    // In an array a number names an element: removing it must close the gap, or the next
    // append would land on the last element's key and replace it. In a dict, digits are a key
    // like any other.
    int32_t index = 0;
    if (isArray_ && ParseIndex(key, index)) {
        RemoveElement(index);
        return;
    }
    uint32_t position = PositionOf(key);
    if (position != kNoPosition)
        EraseEntry(position);
}

bool plistDict::RemoveElement(int32_t index)
{
    assert(isArray_);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size())
        return false;
    // The element's subtree goes with it; later elements move down one place, marks and all.
    EraseEntry(static_cast<uint32_t>(index));
    return true;
}

void plistDict::MoveElement(int32_t from, int32_t to)
{
    SetError(false, {});
    if (!CheckArray())
        return;
    if (from < 0 || to < 0 || from >= count() || to >= count()) {
        SetError(true, plistmessage::Format(plistmessage::kSubscriptOutOfRange));
        return;
    }
    if (from == to)
        return;
    Touch();
    auto* const first = entries_.begin();
    const auto f = static_cast<size_t>(from);
    const auto t = static_cast<size_t>(to);
    if (f < t)
        std::rotate(first + f, first + f + 1, first + t + 1);
    else
        std::rotate(first + t, first + f, first + f + 1);
    Renumber(std::min(f, t), std::max(f, t) + 1);
}

// ---- Copying and moving

void plistDict::Move(std::string_view key, plistDict* destination)
{
    Move(key, destination, true, {});
}

void plistDict::Copy(std::string_view key, plistDict* destination)
{
    Move(key, destination, false, {});
}

void plistDict::Move(
    std::string_view key, plistDict* destination, bool removeSource, std::string_view newName)
{
    SetError(false, {});
    if (!destination) {
        SetError(true, plistmessage::Format(plistmessage::kDestinationIsNil));
        return;
    }
    uint32_t position = PositionOf(key);
    if (position == kNoPosition) {
        SetError(true, plistmessage::Format(plistmessage::kSourceDoesNotExist));
        return;
    }
    const std::string sourceKey = KeyAt(position);
    const std::string name(newName.empty() ? std::string_view(sourceKey) : newName);

    // Onto itself: there is nothing to copy, and removing the source would lose the entry.
    if (destination == this && !isArray_ && plisttext::EqualsIgnoringCase(name, sourceKey))
        return;

    const plistDict* sourceChild = entries_[position].child();
    const bool intoOwnSubtree = sourceChild && destination->IsWithin(*sourceChild);
    if (intoOwnSubtree && removeSource) {
        // Removing the source would take the destination, and the copy, with it.
        SetError(true, plistmessage::Format(plistmessage::kMoveIntoItself, { sourceKey }));
        return;
    }
    // Check the whole copy before changing anything, so that a refused move keeps its source
    // and leaves no half-copied subtree behind.
    if (!destination->isArray_) {
        std::string refusal = CopyConflict(entries_[position], *destination, name, false);
        if (!refusal.empty()) {
            SetError(true, refusal);
            return;
        }
    }
    if (intoOwnSubtree) {
        // The copy would walk the entries it adds: take it from a snapshot instead.
        plistDict snapshot;
        CopyEntry(entries_[position], snapshot, name, false);
        CopyEntry(snapshot.entries_.front(), *destination, name, false);
    } else {
        CopyEntry(entries_[position], *destination, name, false);
    }
    if (removeSource)
        Remove(std::string_view(sourceKey));
}

std::string plistDict::CopyConflict(
    const Entry& source, const plistDict& destination, std::string_view name, bool exactKey)
{
    const uint32_t at = exactKey ? destination.ExactPositionOf(name) : destination.PositionOf(name);
    const Entry* existing = at == kNoPosition ? nullptr : &destination.entries_[at];
    if (!existing)
        return {};
    if (source.isContainer()) {
        if (!existing->isContainer()) {
            const LocalText& exists
                = source.kind() == Kind::Dict ? plistmessage::kChildExists : plistmessage::kArrayExists;
            return plistmessage::Format(exists, { name });
        }
        if (existing->kind() != source.kind())
            return plistmessage::Format(plistmessage::kTypeMismatch, { name, existing->type() });
        // An existing container of the same kind takes the entries in: an array appends them,
        // a dict must accept each one.
        if (source.kind() == Kind::Dict) {
            const bool exactKeys = source.child()->HasCaseVariants();
            for (const Entry& entry : source.child()->entries_) {
                std::string refusal = CopyConflict(entry, *existing->child(), entry.key_->text, exactKeys);
                if (!refusal.empty())
                    return refusal;
            }
        }
        return {};
    }
    if (existing->isContainer())
        return plistmessage::Format(plistmessage::kTypeMismatch, { name, existing->type() });
    // As the keyed setters: data replaces any value, every other type only its own.
    if (source.kind() != Kind::Data && !plisttext::EqualsIgnoringCase(existing->type(), source.type()))
        return plistmessage::Format(plistmessage::kTypeMismatch, { name, existing->type() });
    return {};
}

void plistDict::CopyEntry(const Entry& source, plistDict& destination, std::string_view name, bool exactKey)
{
    // The value text and type name are copied as they stand: reading them back through the
    // typed getters would round reals, clip integers and reformat dates.
    // `source` may live in `destination`, whose entries move as they grow: take what is
    // needed first.
    const Kind kind = source.kind();
    const std::string type(source.type());
    const std::string value(source.value());
    const bool hasValue = source.hasValue();
    const plistDict* from = source.child();
    const std::string key(name);

    Entry* target = nullptr;
    bool created = true;
    if (destination.isArray_) {
        std::string next;
        destination.NextArrayKey(next);
        target = &destination.EntryFor(next, created);
    } else {
        // Entries of a dict that holds a key in several spellings go to their own spellings,
        // lest they merge into one.
        target = exactKey ? &destination.ExactEntryFor(key, created) : &destination.EntryFor(key, created);
        destination.SetMark(*target, false);
    }
    // A copy that runs out of memory takes back what it added; one merged into an existing
    // container keeps the entries copied before.
    TakeBack takeBack(destination, created);
    if (!from) {
        destination.SetScalar(*target, type, value);
        takeBack.Keep();
        if (!hasValue)
            target->DropValue();
        return;
    }
    plistDict* into = created || !target->child() ? &destination.SetContainer(*target, kind == Kind::Array)
                                                  : target->child();
    if (into->entries_.empty())
        into->uidShapedDict_ = from->uidShapedDict_;
    const bool exactKeys = from->HasCaseVariants();
    for (const Entry& entry : from->entries_)
        CopyEntry(
            entry, *into, from->isArray_ ? std::string_view() : std::string_view(entry.key()), exactKeys);
    takeBack.Keep();
}

bool plistDict::IsWithin(const plistDict& ancestor) const
{
    for (const plistDict* node = this; node; node = node->parent_) {
        if (node == &ancestor)
            return true;
    }
    return false;
}

// ---- Renaming

void plistDict::Rename(std::string_view oldKey, std::string_view newKey)
{
    SetError(false, {});
    uint32_t position = PositionOf(oldKey);
    uint32_t taken = PositionOf(newKey);
    if (taken != kNoPosition && taken != position) {
        SetError(true, plistmessage::Format(plistmessage::kKeyAlreadyExists, { newKey }));
        return;
    }
    if (position == kNoPosition) {
        SetError(true, plistmessage::Format(plistmessage::kSourceDoesNotExist));
        return;
    }
    if (isArray_) {
        // An element's key is its number; a new name would break the numbering.
        SetError(true, plistmessage::Format(plistmessage::kNoKeysInArray, { name() }));
        return;
    }
    // Renamed in place: the entry keeps its place in the file, its subtree and its type. A
    // new key that differs only in letter case changes how the key is spelt.
    Touch();
    Entry& entry = entries_[position];
    entry.key_ = &Store().Intern(newKey);
    if (entry.isContainer())
        entry.child()->name_ = entry.key_;
    SetMark(entry, false);
    RebuildIndex();
}

// ---- Paths

std::string plistDict::AbsolutePath() const
{
    if (!parent_)
        return ":root";
    return BuildPath(parent_, ":" + name());
}

std::string plistDict::BuildPath(const plistDict* ancestor, std::string_view path)
{
    // Up to the top node itself: a dict that happens to be keyed "root" is only a step on the
    // way. The top node is written ":root" whatever its name.
    std::vector<const std::string*> names;
    for (; ancestor && ancestor->parent_; ancestor = ancestor->parent_)
        names.push_back(&ancestor->name());
    std::string result = ":root";
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        result += ':';
        result += **name;
    }
    result += path;
    return result;
}

} // namespace olv
