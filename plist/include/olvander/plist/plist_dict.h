// One node of a property-list tree: a dict (entries named by keys) or an array (elements in
// order, found by position; their keys read as "0", "1", ...). A scalar entry is a type name and a value
// text; a dict or array entry owns a child node. Keys keep the spelling they were stored with and entries the
// order in which they were added. Lookups ignore letter case but prefer the exact spelling: a file may hold
// Name, name and NAME, which are kept and written back as three entries; asking for "name" finds
// the second, asking for "nAME" the first.
//
// The store never raises for bad input: failures are recorded in the error state of the
// document (`plist`) that owns the tree, and a node that belongs to no document records nothing.
#pragma once

#include "plist_entry_value.h"
#include "plist_store.h"
#include "plist_store_array.h"
#include "plist_text_view.h"
#include "plist_values.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

class plist;
class PlistTokenizer;
class TextOutputStream;
class WindowControl;
class ListBoxControl;
class PopupControl;
class TextControl;
class ValueControl;

class plistDict {
public:
    using Kind = PlistKind;

    // One entry, read-only to everyone but the node. Its key and type name are the tree's shared
    // copies; its value text is a view of the text it was read from until it is set.
    class Entry : private PlistEntryValue {
    public:
        Entry() = default;
        Entry(Entry&& other) noexcept = default;
        Entry& operator=(Entry&& other) noexcept = default;

        // An array element's key is its position, spelt by the node that hands it out (EntryAt,
        // Find); elements move, so it is not kept.
        const std::string& key() const;
        using PlistEntryValue::child;
        using PlistEntryValue::hasValue;
        using PlistEntryValue::isContainer;
        using PlistEntryValue::kind;
        using PlistEntryValue::type;
        using PlistEntryValue::value;
        // The search mark: none, false (not reported yet) or true (reported).
        std::optional<bool> searched() const;

    private:
        friend class plistDict;
        enum class Mark : uint8_t { None, Unreported, Reported };

        PlistEntryValue& held() { return *this; }

        Mark mark_ = Mark::None; // in the value's last bytes
        mutable const PlistStore::Key* key_ = nullptr;
    };

    // An empty dict that belongs to no document; its creator completes it.
    plistDict();
    ~plistDict();
    plistDict(const plistDict&) = delete;
    plistDict& operator=(const plistDict&) = delete;

    // ---- Reading (XML property-list text).

    // Fills this node from `stream`, which stands just after the node's opening tag, up to and
    // including its end tag; nested dicts and arrays are read by nested calls. With readNow
    // false the node stays empty and `stream` may be nil. Never raises, never loops: any input
    // gives a tree of what could be read.
    void Load(PlistTokenizer* stream, std::string_view name, bool isArray, plistDict* parent,
        plist* rootClass, bool readNow);
    // How reading a node's text ended: whole, or stopped short at `offset` in the text.
    struct ReadEnd {
        enum class Kind : uint8_t {
            Whole,
            EndedEarly, // the text ended inside the node (offset: the end of the text)
            TooDeep, // containers nested past kMaxDepth were kept empty (offset: the first one)
            // Not well-formed, so not all of it was read as written (offset: the fault):
            SecondTopLevelValue, // an element after the top-level one
            KeyWithoutValue, // a key followed by another key or the dict's end
            MarkupInValue, // a tag inside a key's or a scalar's text
        };
        Kind kind = Kind::Whole;
        size_t offset = 0;
    };
    // Deeper containers are kept, empty, and their content skipped: it keeps every recursive walk
    // of a tree (reading, writing, destruction) far from the end of the stack.
    static constexpr int kMaxDepth = 512;
    // Load with readNow, telling whether the text held the node whole (the first shortfall met).
    ReadEnd LoadWhole(
        PlistTokenizer& stream, std::string_view name, bool isArray, plistDict* parent, plist* rootClass);
    // Building a tree as a reader does (the binary format uses it). In a dict every spelling of
    // a key is an entry of its own and the same spelling twice is one entry with the later value;
    // in an array entries are numbered in order and `key` plays no part. After each, indexOf() of
    // an array is its count, as after reading.
    // Empties the node and makes it a dict or an array; its name, parent and document stay.
    void Clear(bool isArray);
    void LoadScalar(std::string_view key, std::string_view type, std::string value);
    plistDict& LoadContainer(std::string_view key, bool isArray);
    // The same for a reader that keeps its value texts in the tree's store and its keys interned:
    // no allocation per entry, and one text may stand for many entries (an object a binary file
    // references many times). KeepText gives a text of the store's adopted text back as it
    // stands and copies any other once; `kept` must be such a text, or a literal.
    std::string_view KeepText(std::string_view text);
    const PlistStore::Key& InternKey(std::string_view key);
    void LoadKept(const PlistStore::Key& key, Kind kind, std::string_view kept);
    // `entries`: how many the container will hold, which it gets room for at once.
    plistDict& LoadKeptContainer(const PlistStore::Key& key, bool isArray, size_t entries);
    // Decodes the XML references "&lt;", "&gt;", "&amp;", "&quot;", "&apos;", "&#N;" and
    // "&#xH;"; an "&" that starts no reference stays as it is.
    static std::string CodeToBrackets(std::string_view text);

    // ---- Writing.

    // Writes the node's entries at `depth` tabs of indentation, in entry order.
    void Write(TextOutputStream& stream, int32_t depth) const;
    // `text` escaped for XML content: "&", "<", ">" as entities, carriage returns and other
    // control characters as character references, so that it reads back unchanged.
    static std::string BracketsToCode(std::string_view text);

    // ---- Structure, lookup and errors.

    // The child node of a dict or array entry, created as an empty dict first when the key is
    // absent. Nil (with the child-exists message recorded) when the key holds a scalar.
    plistDict* child(std::string_view name);
    // The child node whose key is the decimal text of i; nil when there is none.
    plistDict* index(int32_t i);
    // The type name of the entry. Throws KeyNotFoundException for a key that is not present.
    std::string GetType(std::string_view key) const;
    bool Exists(std::string_view key) const;
    int32_t count() const;
    // Adds an empty dict entry; records the child-exists message when the key is taken.
    void AddChild(std::string_view name);
    // Adds an empty array entry; false (with the array-exists message) when the key is taken.
    bool AddArray(std::string_view name);
    // True for an array node; records "<name> is not an array" otherwise.
    bool CheckArray();
    // Records the error state in the owning document; nothing for a node without one.
    void SetError(bool flag, std::string_view message);

    // The entry of `key`, nil when absent.
    const Entry* Find(std::string_view key) const;
    // The entry at `position`, 0 to count() - 1, in entry order.
    const Entry& EntryAt(int32_t position) const;

    // ---- Properties.

    // The key under which the node stands in its parent ("root" for a document's top node).
    const std::string& name() const;
    // The index of the array entry appended last; -1 when none. After reading an array, the
    // number of elements read.
    int32_t indexOf() const { return indexOf_; }
    bool isArray() const { return isArray_; }
    // A dict holding only "CF$UID" with a whole number stands for a keyed archive's reference
    // (UID) in XML, and the binary writer writes it as one, unless it was read from a binary
    // file as a dict: then it stays a dict. Copies keep the mark.
    bool keepsUidShapeAsDict() const { return uidShapedDict_; }
    void KeepUidShapeAsDict(bool on) { uidShapedDict_ = on; }
    plistDict* parent() const { return parent_; }
    plist* rootClass() const { return rootClass_; }
    // The size of the text the tree was read from (0 when none): room a writer may plan for.
    size_t sourceSize() const { return store_ ? store_->text().size() : 0; }
    int32_t currentIndex() const { return currentIndex_; }
    bool eof() const { return eof_; }

    // ---- Typed getters. A missing key is first stored with the default; a getter whose type
    // test fails records why and gives the result the failure calls for.

    std::string GetValue(std::string_view key, std::string_view defaultValue);
    std::string GetValue(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    std::string GetString(std::string_view key);
    std::string GetData(std::string_view key, std::string_view defaultValue);
    std::string GetData(std::string_view key);
    int32_t GetInteger(std::string_view key, int32_t defaultValue);
    int32_t GetInteger(std::string_view key);
    double GetDouble(std::string_view key, double defaultValue);
    double GetDouble(std::string_view key);
    double GetReal(std::string_view key, double defaultValue);
    double GetReal(std::string_view key);
    bool GetBoolean(std::string_view key, bool defaultValue);
    // Defaults to true.
    bool GetBoolean(std::string_view key);
    PlistDate GetDate(std::string_view key, const PlistDate& defaultValue);
    // Defaults to the date and time now.
    PlistDate GetDate(std::string_view key);
    PlistColor GetColor(std::string_view key, PlistColor defaultValue);
    // Defaults to black.
    PlistColor GetColor(std::string_view key);

    // ---- Setters. Each refuses (recording a type mismatch) to change the type of an entry;
    // SetData replaces any scalar.

    void SetString(std::string_view key, std::string_view value);
    // Stores the value rounded to a whole number.
    void SetInteger(std::string_view key, double value);
    // Stores the value rounded to one decimal place.
    void SetDouble(std::string_view key, double value);
    void SetReal(std::string_view key, double value);
    void SetBoolean(std::string_view key, bool value);
    void SetData(std::string_view key, std::string_view base64);
    // Stores the form "YYYY-MM-DD HH:MM:SS".
    void SetDate(std::string_view key, const PlistDate& value);
    // Stores six hexadecimal digits RRGGBB as a "string" entry.
    void SetColor(std::string_view key, PlistColor value);

    // ---- Appends, on array nodes only (a dict node records "<name> is not an array").

    void AppendInteger(int32_t value);
    // Stores the value at full precision.
    void AppendDouble(double value);
    void AppendString(std::string_view value);
    void AppendData(std::string_view base64);
    void AppendBoolean(bool value);
    // Stores the form "YYYY-MM-DDTHH:MM:SSZ".
    void AppendDate(const PlistDate& value);
    void AppendColor(PlistColor value);
    void AppendDict();
    void AppendArray();

    // ---- Cursor over the entries, in entry order: MoveFirst, then while !eof(): CurrentKey,
    // MoveNext.

    void MoveFirst();
    void MoveNext();
    void MoveLast();
    std::string CurrentKey();

    // ---- Dump (plist_dump.cpp): the node printed in the writer's layout at `depth` tabs, with
    // "<search/>" or "<nosearch/>" after every key line and carriage returns as line ends.

    // The printed form, for the caller to add to the clipboard's text.
    std::string Dump(int32_t depth) const;
    void DumpTo(std::string& out, int32_t depth) const;

    // ---- Tree editing (plist_dict_edit.cpp). Each clears the error state, then records why
    // when it cannot be done, in which case nothing changes.

    // Removes the array element at `position`; later elements move down one number.
    void Remove(int32_t position);
    // Moves the array element at `from` to `to`; those between move one place towards `from`.
    // O(distance), subtrees stay where they are.
    void MoveElement(int32_t from, int32_t to);
    // Removes the entry `key`; in an array a number names an element, as above. A key that is
    // not there changes nothing.
    void Remove(std::string_view key);
    // Re-creates the entry `key` (its whole subtree, as new nodes) in `destination` under
    // `newName`, or its own key when that is empty; an array destination appends it. Then
    // removes it here when `removeSource` is true.
    void Move(std::string_view key, plistDict* destination, bool removeSource, std::string_view newName);
    void Move(std::string_view key, plistDict* destination);
    void Copy(std::string_view key, plistDict* destination);
    // Gives the entry another key, in its place.
    void Rename(std::string_view oldKey, std::string_view newKey);
    // ":root:a:b" for the node b in the dict a of the top node; ":root" for the top node.
    std::string AbsolutePath() const;

    // ---- Control-state persistence (plist_dict_controls.cpp).

    void SetWindow(std::string_view key, const WindowControl& window);
    void GetWindow(std::string_view key, WindowControl& window);
    void AppendWindow(const WindowControl& window);
    void SetListbox(const ListBoxControl& listBox);
    void GetListbox(ListBoxControl& listBox, bool select);
    void AppendListbox(const ListBoxControl& listBox);
    void SetPopup(const PopupControl& popup);
    void GetPopup(PopupControl& popup, bool select);
    void AppendPopup(const PopupControl& popup);
    void SetEditField(const TextControl& field);
    void GetEditField(TextControl& field);
    void SetTextField(const TextControl& field);
    void GetTextField(TextControl& field);
    void SetStaticText(const TextControl& text);
    void GetStaticText(TextControl& text);
    void SetCheckbox(const ValueControl& box);
    void GetCheckbox(ValueControl& box);
    void SetRadio(const ValueControl& button);
    void GetRadio(ValueControl& button);
    // Stores list[first] to list[last] as an array of strings under `key`, replacing it.
    void SetList(std::string_view key, const std::vector<std::string>& list, int32_t first, int32_t last);
    // Replaces `list` with the stored strings, after one empty string when `base` is not 0.
    void GetList(std::string_view key, std::vector<std::string>& list, int32_t base);
    void AppendList(const std::vector<std::string>& list, int32_t first, int32_t last);
    // Stores nothing: styled text has no stored form.
    void SetStyledText(std::string_view key, const TextControl& styledText);

protected:
    // False (recording "Illegal Type") for a dict or array entry.
    bool TypeOK(std::string_view key);
    // 2: the key is absent; 1: it has `type`; 0: another type (recorded as a mismatch).
    int32_t CheckType(std::string_view key, std::string_view type);
    // n with a leading "0" below 10.
    static std::string MakeTwo(int32_t n);
    // `text` without its leading characters of code below 32.
    static std::string LStripNonPrintingChars(std::string_view text);

private:
    friend class plist;
    friend class PlistEntryValue; // which ends the child nodes it owns

    static constexpr uint32_t kNoPosition = UINT32_MAX;
    // Up to this many entries a node is searched in place: a track of a music library (some 20
    // entries) needs no index of its own.
    static constexpr size_t kIndexThreshold = 24;

    // Storage primitives (plist_dict_index.cpp); each keeps the key index in step with `entries_`.
    // The entry spelt exactly as `key`, else the first whose key differs only in letter case.
    uint32_t PositionOf(std::string_view key) const;
    // The entry spelt exactly as `key`.
    uint32_t ExactPositionOf(std::string_view key) const;
    // Some key is held in more than one spelling.
    bool HasCaseVariants() const;
    // Appends an entry; no entry may be spelt exactly as `key` yet.
    Entry& AppendEntry(std::string_view key);
    Entry& AppendEntry(const PlistStore::Key& key);
    // The entry PositionOf finds, appended first when absent (with `created` telling which).
    Entry& EntryFor(std::string_view key, bool& created);
    // The entry spelt exactly as `key`, appended first when absent: how a reader stores keys.
    Entry& ExactEntryFor(std::string_view key, bool& created);
    Entry& ExactEntryFor(const PlistStore::Key& key, bool& created);
    void EraseEntry(uint32_t position) noexcept;
    // Without memory for an index the node is searched in place, which finds the same entries.
    void RebuildIndex() noexcept;
    // An array's element at the position `key` spells; kNoPosition for any other key.
    uint32_t ElementPosition(std::string_view key) const;
    Entry& AppendElement();
    // Tells the child nodes of elements from..to-1 their positions, after elements moved.
    void Renumber(size_t from, size_t to);
    // The key of the entry at `position`: an array element's spelt from its position.
    const std::string& KeyAt(size_t position) const;
    size_t GroupSlot(std::string_view key, bool& found) const;
    size_t GroupSlot(std::string_view key, uint64_t foldedHash, bool& found) const;
    uint32_t ExactPosition(std::string_view key) const;
    void ExactInsert(uint32_t position);
    void BuildExactIndex() noexcept;
    // Takes back the entry appended last when what fills it throws, so a failed edit adds
    // nothing; Keep once it is filled.
    class TakeBack {
    public:
        TakeBack(plistDict& node, bool appended)
            : node_(appended ? &node : nullptr)
        {
        }
        TakeBack(const TakeBack&) = delete;
        TakeBack& operator=(const TakeBack&) = delete;
        ~TakeBack();
        void Keep() { node_ = nullptr; }

    private:
        plistDict* node_;
    };

    // Makes `entry` a scalar of the given type with (a copy of) the value text, dropping a child
    // it had.
    void SetScalar(Entry& entry, std::string_view type, std::string_view value);
    // The same with a value text the store keeps (PlistStore::Keep), not copied.
    void SetScalarKept(Entry& entry, std::string_view type, std::string_view kept);
    void SetScalarKept(Entry& entry, std::string_view type, Kind kind, std::string_view kept);
    // What a type name stands for.
    static Kind KindOf(std::string_view type);
    // Nil for the kind's own spelling of its type name, else the store's copy of `type`.
    const PlistStore::Key* TypeNameOf(std::string_view type, Kind kind);
    PlistStore& Store();
    // Ends a child node, which lives in its store's memory.
    static void DestroyNode(plistDict* node);
    // Makes `entry` a container with a fresh child node of this node.
    plistDict& SetContainer(Entry& entry, bool isArray);
    void Reset(std::string_view name, bool isArray, plistDict* parent, plist* rootClass);
    // The next array position as a key, with indexOf set to it; nothing on a dict node.
    bool NextArrayKey(std::string& key);
    // `model`: the sibling read before this node, if any.
    void LoadEntries(PlistTokenizer& stream, int depth, ReadEnd& end, const plistDict* model = nullptr);
    static void NoteEndedEarly(const PlistTokenizer& stream, ReadEnd& end);
    static void NoteFault(ReadEnd::Kind kind, size_t offset, ReadEnd& end);
    void StoreSetter(std::string_view key, std::string_view type, std::string value);
    void AppendScalar(std::string_view type, std::string value);

    // Helpers of the search, editing and control files.
    void SetMark(Entry& entry, bool reported);
    // Tells the owning document that the tree changed (a search in progress walks it afresh).
    void Touch();
    bool RemoveElement(int32_t index);
    // With `exactKey` the entry goes to the key spelt exactly as `name`, else to the one a lookup finds.
    static std::string CopyConflict(
        const Entry& source, const plistDict& destination, std::string_view name, bool exactKey);
    static void CopyEntry(const Entry& source, plistDict& destination, std::string_view name, bool exactKey);
    bool IsWithin(const plistDict& ancestor) const;
    static std::string BuildPath(const plistDict* ancestor, std::string_view path);
    plistDict* DictEntry(std::string_view key);
    void StoreWindow(const WindowControl& window);
    plistDict& ReplaceChild(std::string_view key);
    plistDict* AppendedDict();
    int RestoreRows(const std::string& key, const std::function<void()>& storePresent,
        const std::function<int(const std::vector<std::string>& cells)>& addRow);

    // Shared by every node of the tree; made when first needed. Declared first: the entries'
    // memory, and the nodes below, are its own, so it goes last.
    std::shared_ptr<PlistStore> store_;
    PlistStoreArray<Entry> entries_;
    // Open-addressing tables of positions + 1 (0 = empty slot), kept once the node holds more
    // than kIndexThreshold entries; smaller nodes, most of a tree, are searched in place and
    // carry only the pointer. `groups` has one slot per letter-case group, naming its first
    // entry; `exact`, every entry by its exact key, exists only while some key is held in more
    // than one spelling.
    struct KeyIndex {
        std::vector<uint32_t> groups;
        std::vector<uint32_t> exact;
    };
    std::unique_ptr<KeyIndex> index_;
    const PlistStore::Key* name_ = nullptr; // set by Reset, which every maker of a node calls
    uint32_t position_ = 0; // in a parent array, which keeps it in step
    plistDict* parent_ = nullptr;
    plist* rootClass_ = nullptr;
    int32_t indexOf_ = -1;
    int32_t currentIndex_ = 0;
    bool isArray_ = false;
    bool eof_ = false;
    bool uidShapedDict_ = false;
};

} // namespace olv
