// What an entry of a tree holds: a scalar's text, either viewed where the tree's store keeps it
// or owned (a value set after reading), with a type name of its own when the reader met one
// other than its kind's spelling; or a container's child node, owned. Which one is held is
// named by `Holds`, and only the member it names is ever read or freed.
#pragma once

#include "plist_store.h"
#include "plist_text_view.h"

#include <cstdint>
#include <string_view>

namespace olv {

class plistDict;

// What an entry's type name stands for. A name the reader met that is none of the eight is
// Other and behaves like a scalar type.
enum class PlistKind : uint8_t { String, Integer, Real, Boolean, Date, Data, Dict, Array, Other };

class PlistEntryValue {
public:
    PlistEntryValue() noexcept { }
    PlistEntryValue(PlistEntryValue&& other) noexcept;
    PlistEntryValue& operator=(PlistEntryValue&& other) noexcept;
    PlistEntryValue(const PlistEntryValue&) = delete;
    PlistEntryValue& operator=(const PlistEntryValue&) = delete;
    ~PlistEntryValue() { Release(); }

    // A scalar whose text the store keeps, or a literal: viewed, not owned. `typeName`: nil
    // for the kind's own spelling. Throws std::bad_alloc, holding nothing then.
    static PlistEntryValue Viewed(PlistKind kind, const PlistStore::Key* typeName, std::string_view kept);
    // A scalar owning a copy of `text`, which may be a view of any value, even this one's.
    static PlistEntryValue Copied(PlistKind kind, const PlistStore::Key* typeName, std::string_view text);
    // A container owning `node`, which lives in its store's memory.
    static PlistEntryValue Node(bool isArray, plistDict* node) noexcept;

    PlistKind kind() const { return kind_; }
    bool isContainer() const { return holds_ == Holds::Child; }
    // The type name as stored ("string", "dict", or whatever element name the reader met).
    std::string_view type() const;
    // Scalars hold a value text; containers, and a value cut off by the end of its file, do not.
    bool hasValue() const { return hasValue_; }
    PlistText value() const;
    // The child node of a dict or array; nil for a scalar.
    plistDict* child() const { return holds_ == Holds::Child ? held_.child : nullptr; }

protected:
    // The text ended before this value's did: it keeps its type, without a value.
    void DropValue() { hasValue_ = false; }

private:
    enum class Holds : uint8_t { ViewedText, OwnedText, ViewedBox, OwnedBox, Child };
    // What does not fit the 16 bytes, rare: a type name of its own, or a text of 4 GiB and more.
    struct Box {
        const PlistStore::Key* typeName; // nil: the kind's own spelling
        const char* text;
        size_t size;
    };
    union Held {
        const char* text = ""; // ViewedText, OwnedText
        Box* box; // ViewedBox, OwnedBox
        plistDict* child; // Child
    };

    static PlistEntryValue Scalar(
        PlistKind kind, const PlistStore::Key* typeName, const char* text, size_t size, bool owned);
    // Frees what is owned; then the empty string.
    void Release() noexcept;

    Held held_;
    uint32_t size_ = 0; // of a text held without a box
    PlistKind kind_ = PlistKind::String;
    Holds holds_ = Holds::ViewedText;
    bool hasValue_ = false;
};

} // namespace olv
