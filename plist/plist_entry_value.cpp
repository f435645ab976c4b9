#include "olvander/plist/plist_entry_value.h"

#include "olvander/plist/plist_dict.h"

#include <array>
#include <cassert>
#include <cstring>
#include <memory>

namespace olv {
namespace {

constexpr std::array<std::string_view, 8> kKindNames
    = { "string", "integer", "real", "boolean", "date", "data", "dict", "array" };

} // namespace

PlistEntryValue::PlistEntryValue(PlistEntryValue&& other) noexcept
    : held_(other.held_) // the union as a whole: whichever member is active
    , size_(other.size_)
    , kind_(other.kind_)
    , holds_(other.holds_)
    , hasValue_(other.hasValue_)
{
    // What the other owned is this one's now.
    other.held_.text = "";
    other.size_ = 0;
    other.kind_ = PlistKind::String;
    other.holds_ = Holds::ViewedText;
    other.hasValue_ = false;
}

PlistEntryValue& PlistEntryValue::operator=(PlistEntryValue&& other) noexcept
{
    if (this != &other) {
        Release();
        held_ = other.held_;
        size_ = other.size_;
        kind_ = other.kind_;
        holds_ = other.holds_;
        hasValue_ = other.hasValue_;
        other.held_.text = "";
        other.size_ = 0;
        other.kind_ = PlistKind::String;
        other.holds_ = Holds::ViewedText;
        other.hasValue_ = false;
    }
    return *this;
}

void PlistEntryValue::Release() noexcept
{
    switch (holds_) {
    case Holds::ViewedText:
        break;
    case Holds::OwnedText:
        delete[] held_.text;
        break;
    case Holds::ViewedBox:
        delete held_.box;
        break;
    case Holds::OwnedBox:
        delete[] held_.box->text;
        delete held_.box;
        break;
    case Holds::Child:
        plistDict::DestroyNode(held_.child);
        break;
    }
    held_.text = "";
    size_ = 0;
    kind_ = PlistKind::String;
    holds_ = Holds::ViewedText;
    hasValue_ = false;
}

PlistEntryValue PlistEntryValue::Scalar(
    PlistKind kind, const PlistStore::Key* typeName, const char* text, size_t size, bool owned)
{
    assert(kind != PlistKind::Dict && kind != PlistKind::Array);
    PlistEntryValue value;
    value.kind_ = kind;
    value.hasValue_ = true;
    if (typeName || size > UINT32_MAX) {
        value.held_.box = new Box { typeName, text, size };
        value.holds_ = owned ? Holds::OwnedBox : Holds::ViewedBox;
    } else {
        value.held_.text = text;
        value.size_ = static_cast<uint32_t>(size);
        value.holds_ = owned ? Holds::OwnedText : Holds::ViewedText;
    }
    return value;
}

PlistEntryValue PlistEntryValue::Viewed(
    PlistKind kind, const PlistStore::Key* typeName, std::string_view kept)
{
    return Scalar(kind, typeName, kept.empty() ? "" : kept.data(), kept.size(), false);
}

PlistEntryValue PlistEntryValue::Copied(
    PlistKind kind, const PlistStore::Key* typeName, std::string_view text)
{
    if (text.empty())
        return Viewed(kind, typeName, {});
    std::unique_ptr<char[]> copy(new char[text.size()]);
    std::memcpy(copy.get(), text.data(), text.size());
    PlistEntryValue value = Scalar(kind, typeName, copy.get(), text.size(), true);
    copy.release(); // the value's own from here on
    return value;
}

PlistEntryValue PlistEntryValue::Node(bool isArray, plistDict* node) noexcept
{
    assert(node);
    PlistEntryValue value;
    value.held_.child = node;
    value.kind_ = isArray ? PlistKind::Array : PlistKind::Dict;
    value.holds_ = Holds::Child;
    return value;
}

std::string_view PlistEntryValue::type() const
{
    if ((holds_ == Holds::ViewedBox || holds_ == Holds::OwnedBox) && held_.box->typeName)
        return held_.box->typeName->text;
    return kKindNames[static_cast<size_t>(kind_)];
}

PlistText PlistEntryValue::value() const
{
    switch (holds_) {
    case Holds::ViewedText:
    case Holds::OwnedText:
        return { held_.text, size_ };
    case Holds::ViewedBox:
    case Holds::OwnedBox:
        return { held_.box->text, held_.box->size };
    case Holds::Child:
        break;
    }
    return {};
}

} // namespace olv
