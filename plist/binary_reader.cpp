// Reads "bplist00" straight into a tree: one pass over the objects the top one reaches, with a
// stack of its own (the file, not the call stack, decides how deep it goes), every offset, count
// and reference checked against the bytes before it is followed. An object referenced many times
// is copied into the tree each time, within a budget of entries that grows with the file, so a
// small file cannot make a tree without end; its text is made once and shared.
#include "olvander/plist/binary_format.h"

#include "base64.h"
#include "binary_scalars.h"
#include "olvander/plist/plist_values.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace olv::binaryformat {
namespace {

using Kind = plistDict::Kind;
using binaryscalars::EntryPath;
using binaryscalars::kUidKey;

constexpr size_t kHeader = 8;
constexpr size_t kTrailer = 32;
// Entries a file may make beyond one per byte: room for a few objects shared by many others.
// Writers share scalars, never containers, so a file's own entries stay below one per byte.
constexpr uint64_t kSharedEntries = 1 << 18;

class Reader {
public:
    Reader(std::string_view bytes, plistDict& root)
        : p_(reinterpret_cast<const unsigned char*>(bytes.data()))
        , n_(bytes.size())
        , root_(root)
    {
    }

    ReadResult Run(TopLevel accept);

private:
    struct Frame {
        plistDict* node;
        uint64_t object;
        size_t refs; // where the references begin: keys then values for a dict
        uint64_t count;
        uint64_t next;
        int depth;
    };
    // What an object's marker says of it.
    struct Object {
        unsigned marker = 0;
        uint64_t count = 0; // bytes, units or references
        size_t body = 0; // where its bytes or references begin
    };

    uint64_t Number(size_t at, unsigned size) const
    {
        uint64_t value = 0;
        for (unsigned i = 0; i < size; ++i)
            value = value << 8 | p_[at + i];
        return value;
    }
    bool Trailer();
    bool Locate(uint64_t ref, Object& object);
    bool Body(Object& object, uint64_t unit);
    const PlistStore::Key* KeyOf(uint64_t ref, std::string& why);
    // Stores object `ref` under `key` in `into`; a container comes back to be filled.
    bool Store(uint64_t ref, plistDict& into, const PlistStore::Key& key, int depth, std::string& why);
    std::string_view ScalarText(uint64_t ref, const Object& object, Kind& kind, std::string& why);
    bool Fail(std::string why)
    {
        result_.why = std::move(why);
        return false;
    }

    const unsigned char* p_;
    size_t n_;
    plistDict& root_;
    ReadResult result_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    uint64_t objects_ = 0;
    uint64_t top_ = 0;
    size_t table_ = 0;
    uint64_t entries_ = 0;
    uint64_t budget_ = 0;
    std::vector<Frame> stack_;
    // Per object: its text once made (data() nil before), its interned key + 1, and whether it
    // is a container being filled (a reference to it then closes a cycle).
    // In memory that comes zeroed: a large file's tables are cleared only where touched.
    struct Text {
        const char* data;
        size_t size;
    };
    TextBuffer textMemory_;
    Text* texts_ = nullptr;
    TextBuffer keyMemory_;
    uint32_t* keys_ = nullptr;
    std::vector<const PlistStore::Key*> internedKeys_;
    std::vector<bool> open_;
    std::string scratch_;
};

bool Reader::Trailer()
{
    if (n_ < kHeader + 1 + kTrailer || std::memcmp(p_, "bplist00", kHeader) != 0)
        return Fail("it is no binary property list of version 00, or it is cut short");
    const size_t t = n_ - kTrailer;
    offsetSize_ = p_[t + 6];
    refSize_ = p_[t + 7];
    objects_ = Number(t + 8, 8);
    top_ = Number(t + 16, 8);
    const uint64_t table = Number(t + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
        return Fail("its trailer is damaged: offsets or references of " + std::to_string(offsetSize_)
            + " and " + std::to_string(refSize_) + " bytes");
    if (objects_ == 0 || top_ >= objects_ || table < kHeader + 1 || table >= t
        || objects_ > (t - table) / offsetSize_)
        return Fail("its trailer is damaged: the offset table or the top object lies outside the file");
    table_ = static_cast<size_t>(table);
    budget_ = n_ + kSharedEntries;
    return true;
}

bool Reader::Locate(uint64_t ref, Object& object)
{
    if (ref >= objects_)
        return Fail("a reference to object " + std::to_string(ref) + " of " + std::to_string(objects_));
    const uint64_t at = Number(table_ + static_cast<size_t>(ref) * offsetSize_, offsetSize_);
    if (at < kHeader || at >= table_)
        return Fail("object " + std::to_string(ref) + " lies outside the object table");
    object = {};
    object.marker = p_[at];
    object.body = static_cast<size_t>(at) + 1;
    const unsigned size = object.marker & 0x0F;
    object.count = size;
    switch (object.marker >> 4) {
    case 0x4:
    case 0x5:
    case 0x6:
    case 0xA:
    case 0xD:
        if (size == 0x0F) {
            // The count follows as an integer object.
            const size_t marker = object.body;
            if (marker >= table_ || (p_[marker] & 0xF0) != 0x10 || (p_[marker] & 0x0F) > 3)
                return Fail("object " + std::to_string(ref) + " has a damaged length");
            const unsigned bytes = 1u << (p_[marker] & 0x0F);
            if (marker + 1 + bytes > table_)
                return Fail("object " + std::to_string(ref) + " runs past the object table");
            object.count = Number(marker + 1, bytes);
            object.body = marker + 1 + bytes;
        }
        break;
    default:
        break;
    }
    return true;
}

// Checks that `count` units of `unit` bytes from the body lie within the object table.
bool Reader::Body(Object& object, uint64_t unit)
{
    if (object.count > (table_ - object.body) / unit)
        return Fail("an object runs past the object table");
    return true;
}

const PlistStore::Key* Reader::KeyOf(uint64_t ref, std::string& why)
{
    if (ref < objects_ && keys_[ref] != 0)
        return internedKeys_[keys_[ref] - 1];
    Object object;
    if (!Locate(ref, object)) {
        why = result_.why;
        return nullptr;
    }
    const unsigned kind = object.marker >> 4;
    if (kind != 0x5 && kind != 0x6) {
        why = "a key that is no string";
        return nullptr;
    }
    Kind scalar = Kind::Other;
    const std::string_view text = ScalarText(ref, object, scalar, why);
    if (!why.empty())
        return nullptr;
    internedKeys_.push_back(&root_.InternKey(text));
    keys_[ref] = static_cast<uint32_t>(internedKeys_.size());
    return internedKeys_.back();
}

std::string_view Reader::ScalarText(uint64_t ref, const Object& object, Kind& kind, std::string& why)
{
    Object body = object;
    const unsigned size = object.marker & 0x0F;
    switch (object.marker >> 4) {
    case 0x0:
        if (object.marker == 0x08 || object.marker == 0x09) {
            kind = Kind::Boolean;
            return object.marker == 0x09 ? "true" : "false";
        }
        break;
    case 0x1:
        kind = Kind::Integer;
        if (size > 4) {
            why = "an integer of " + std::to_string(1u << size) + " bytes, wider than 128 bits";
            return {};
        }
        break;
    case 0x2:
        kind = Kind::Real;
        if (size != 2 && size != 3) {
            why = "a real of " + std::to_string(1u << size) + " bytes";
            return {};
        }
        break;
    case 0x3:
        kind = Kind::Date;
        if (object.marker != 0x33) {
            why = "a date that is no 8-byte real";
            return {};
        }
        break;
    case 0x4:
        kind = Kind::Data;
        break;
    case 0x5:
    case 0x6:
        kind = Kind::String;
        break;
    case 0x8:
        kind = Kind::Integer;
        break;
    default:
        break;
    }
    if (kind == Kind::Other) {
        char marker[8];
        std::snprintf(marker, sizeof marker, "0x%02X", object.marker);
        why = std::string("an object of a kind the tree cannot hold (marker ") + marker + ")";
        return {};
    }
    if (texts_[ref].data)
        return { texts_[ref].data, texts_[ref].size };

    std::string_view text;
    switch (object.marker >> 4) {
    case 0x1: {
        body.count = 1u << size;
        if (!Body(body, 1)) {
            why = result_.why;
            return {};
        }
        binaryscalars::Int128 value;
        if (size < 3) {
            value = static_cast<binaryscalars::Int128>(Number(body.body, 1u << size));
        } else if (size == 3) {
            value = static_cast<int64_t>(Number(body.body, 8));
        } else {
            __extension__ using Uint128 = unsigned __int128;
            const Uint128 bits = static_cast<Uint128>(Number(body.body, 8)) << 64 | Number(body.body + 8, 8);
            value = static_cast<binaryscalars::Int128>(bits);
        }
        scratch_ = binaryscalars::IntegerText(value);
        text = scratch_;
        break;
    }
    case 0x2:
    case 0x3: {
        body.count = 1u << size;
        if (!Body(body, 1)) {
            why = result_.why;
            return {};
        }
        double value;
        if (size == 2) {
            const auto bits = static_cast<uint32_t>(Number(body.body, 4));
            float single;
            std::memcpy(&single, &bits, sizeof single);
            value = single;
        } else {
            const uint64_t bits = Number(body.body, 8);
            std::memcpy(&value, &bits, sizeof value);
        }
        if (kind == Kind::Real) {
            scratch_ = plistnumber::DoubleText(value);
        } else if (std::optional<std::string> date = binaryscalars::DateText(value)) {
            scratch_ = std::move(*date);
        } else {
            why = "a date out of range (" + plistnumber::DoubleText(value) + " seconds from 2001)";
            return {};
        }
        text = scratch_;
        break;
    }
    case 0x4:
        if (!Body(body, 1)) {
            why = result_.why;
            return {};
        }
        scratch_ = base64::Encode(
            std::string_view(reinterpret_cast<const char*>(p_ + body.body), static_cast<size_t>(body.count)));
        text = scratch_;
        break;
    case 0x5: {
        if (!Body(body, 1)) {
            why = result_.why;
            return {};
        }
        const auto* b = p_ + body.body;
        for (uint64_t i = 0; i < body.count; ++i) {
            if (b[i] >= 0x80) {
                why = "a string marked ASCII holds the byte " + std::to_string(b[i]);
                return {};
            }
        }
        text = std::string_view(reinterpret_cast<const char*>(b), static_cast<size_t>(body.count));
        break;
    }
    case 0x6:
        if (!Body(body, 2)) {
            why = result_.why;
            return {};
        }
        scratch_.clear();
        binaryscalars::AppendUtf8(p_ + body.body, static_cast<size_t>(body.count), scratch_);
        text = scratch_;
        break;
    case 0x8: {
        body.count = size + 1u;
        if (!Body(body, 1)) {
            why = result_.why;
            return {};
        }
        for (unsigned i = 0; i + 8 < body.count; ++i) {
            if (p_[body.body + i] != 0) {
                why = "a UID beyond 64 bits";
                return {};
            }
        }
        const unsigned low = body.count > 8 ? 8 : static_cast<unsigned>(body.count);
        scratch_ = std::to_string(Number(body.body + static_cast<size_t>(body.count) - low, low));
        text = scratch_;
        break;
    }
    default:
        break;
    }
    const std::string_view kept = root_.KeepText(text);
    texts_[ref] = { kept.data() ? kept.data() : "", kept.size() };
    return { texts_[ref].data, texts_[ref].size };
}

bool Reader::Store(uint64_t ref, plistDict& into, const PlistStore::Key& key, int depth, std::string& why)
{
    if (++entries_ > budget_) {
        why = "its objects are shared so often that the tree would hold more than " + std::to_string(budget_)
            + " entries";
        return false;
    }
    Object object;
    if (!Locate(ref, object)) {
        why = result_.why;
        return false;
    }
    const unsigned type = object.marker >> 4;
    if (type == 0xA || type == 0xD) {
        if (open_[ref]) {
            why = "a container that holds itself";
            return false;
        }
        if (!Body(object, uint64_t { refSize_ } * (type == 0xD ? 2 : 1))) {
            why = result_.why;
            return false;
        }
        const bool deeper = depth + 1 < plistDict::kMaxDepth;
        plistDict& child = into.LoadKeptContainer(key, type == 0xA, deeper ? object.count : 0);
        if (type == 0xD)
            child.KeepUidShapeAsDict(true);
        if (object.count == 0)
            return true;
        if (!deeper) {
            result_.tooDeep = true;
            return true;
        }
        open_[ref] = true;
        stack_.push_back({ &child, ref, object.body, object.count, 0, depth + 1 });
        return true;
    }
    Kind kind = Kind::Other;
    const std::string_view text = ScalarText(ref, object, kind, why);
    if (!why.empty())
        return false;
    if (type == 0x8) {
        // A keyed archive's reference, as Apple's XML writes one.
        into.LoadKeptContainer(key, false, 1).LoadKept(root_.InternKey(kUidKey), Kind::Integer, text);
        return true;
    }
    into.LoadKept(key, kind, text);
    return true;
}

ReadResult Reader::Run(TopLevel accept)
{
    root_.Clear(false);
    if (!Trailer())
        return result_;
    const auto objects = static_cast<size_t>(objects_);
    textMemory_ = TextBuffer::Zeroed(objects * sizeof(Text));
    texts_ = reinterpret_cast<Text*>(textMemory_.data());
    keyMemory_ = TextBuffer::Zeroed(objects * sizeof(uint32_t));
    keys_ = reinterpret_cast<uint32_t*>(keyMemory_.data());
    open_.assign(objects, false);

    Object top;
    if (!Locate(top_, top))
        return result_;
    const unsigned type = top.marker >> 4;
    const PlistStore::Key& none = root_.InternKey({});
    std::string why;
    if (type != 0xA && type != 0xD) {
        Kind kind = Kind::Other;
        ScalarText(top_, top, kind, why);
        if (!why.empty()) {
            result_.why = "its top-level value: " + why;
            return result_;
        }
        if (accept == TopLevel::Container) {
            static constexpr const char* kNames[]
                = { "string", "integer", "real", "boolean", "date", "data" };
            result_.why = std::string("its top level is a ")
                + (type == 0x8 ? "UID" : kNames[static_cast<size_t>(kind)]) + ", not a dict or an array";
            return result_;
        }
        root_.Clear(true);
        if (!Store(top_, root_, none, 0, why)) {
            result_.why = "its top-level value: " + why;
            root_.Clear(false);
            return result_;
        }
        result_.read = true;
        result_.loneValue = true;
        return result_;
    }
    if (!Body(top, uint64_t { refSize_ } * (type == 0xD ? 2 : 1)))
        return result_;
    root_.Clear(type == 0xA);
    if (type == 0xD)
        root_.KeepUidShapeAsDict(true);
    open_[top_] = true;
    stack_.push_back({ &root_, top_, top.body, top.count, 0, 0 });

    while (!stack_.empty()) {
        Frame& frame = stack_.back();
        if (frame.next == frame.count) {
            open_[frame.object] = false;
            stack_.pop_back();
            continue;
        }
        const uint64_t i = frame.next++;
        plistDict& node = *frame.node;
        const int depth = frame.depth;
        const PlistStore::Key* key = &none;
        uint64_t value = 0;
        if (!node.isArray()) {
            key = KeyOf(Number(frame.refs + static_cast<size_t>(i) * refSize_, refSize_), why);
            value = Number(frame.refs + static_cast<size_t>(frame.count + i) * refSize_, refSize_);
        } else {
            value = Number(frame.refs + static_cast<size_t>(i) * refSize_, refSize_);
        }
        if (!key || !Store(value, node, *key, depth, why)) {
            result_.why = EntryPath(node,
                              node.isArray() ? std::to_string(i)
                                  : key      ? key->text
                                             : std::to_string(i))
                + ": " + why;
            root_.Clear(false);
            return result_;
        }
    }
    result_.read = true;
    return result_;
}

} // namespace

bool IsBinary(std::string_view bytes)
{
    return bytes.substr(0, 6) == "bplist";
}

ReadResult Read(std::string_view bytes, plistDict& root, TopLevel accept)
{
    return Reader(bytes, root).Run(accept);
}

} // namespace olv::binaryformat
