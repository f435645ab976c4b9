// Writes "bplist00" straight from a tree, in one walk with a stack of its own. Scalars are
// encoded as they are met and shared: two equal encodings are one object (strings, keys among
// them, numbers, dates, data), as Apple's and Python's writers share them; containers never are.
// References and offsets take the fewest of 1, 2, 4 or 8 bytes that hold the largest of them.
#include "binary_format.h"

#include "base64.h"
#include "binary_scalars.h"
#include "plist_text.h"

#include <cstring>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace olv::binaryformat {
namespace {

using Kind = plistDict::Kind;
using binaryscalars::EntryPath;
using binaryscalars::Int128;
using binaryscalars::kUidKey;

unsigned BytesFor(uint64_t value)
{
    unsigned bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    return bytes;
}

void PutNumber(char* at, uint64_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
        at[i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

void AppendNumber(std::string& out, uint64_t value, unsigned bytes)
{
    const size_t at = out.size();
    out.resize(at + bytes);
    PutNumber(&out[at], value, bytes);
}

// The fewest of 1, 2, 4 or 8 bytes that hold `value`: the widths integers, counts, references
// and offsets take (Rust's plist crate reads no other width of reference or offset).
unsigned WidthFor(uint64_t value)
{
    const unsigned bytes = BytesFor(value);
    return bytes == 1 ? 1 : bytes == 2 ? 2 : bytes <= 4 ? 4 : 8;
}

unsigned CountBytes(uint64_t count)
{
    return WidthFor(count);
}

size_t MarkerSize(uint64_t count)
{
    return count < 15 ? 1 : 2 + CountBytes(count);
}

char* PutMarker(char* at, unsigned type, uint64_t count)
{
    if (count < 15) {
        *at++ = static_cast<char>(type << 4 | count);
        return at;
    }
    *at++ = static_cast<char>(type << 4 | 0x0F);
    const unsigned bytes = CountBytes(count);
    *at++ = static_cast<char>(0x10 | (bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3));
    PutNumber(at, count, bytes);
    return at + bytes;
}

void AppendMarker(std::string& out, unsigned type, uint64_t count)
{
    char marker[16];
    const char* end = PutMarker(marker, type, count);
    out.append(marker, static_cast<size_t>(end - marker));
}

// The number of a UID a dict stands for; nothing for a dict that is a dict.
std::optional<uint64_t> UidOf(const plistDict& node)
{
    if (node.isArray() || node.keepsUidShapeAsDict() || node.count() != 1)
        return std::nullopt;
    const plistDict::Entry& only = node.EntryAt(0);
    if (only.key() != kUidKey || only.kind() != Kind::Integer)
        return std::nullopt;
    const std::optional<Int128> value = binaryscalars::ParseInteger(only.value());
    if (!value || *value < 0 || *value > Int128 { UINT64_MAX })
        return std::nullopt;
    return static_cast<uint64_t>(*value);
}

class Writer {
public:
    bool Tree(const plistDict& root, std::string& bytes, std::string& why);
    bool Value(const plistDict::Entry& entry, std::string& bytes, std::string& why);

private:
    // A reference made before the objects are numbered: a scalar's place in scalarAt_, or, with
    // this bit, a container's in containers_. Scalars are numbered first, containers after them.
    static constexpr uint32_t kContainer = 1u << 31;
    struct Container {
        const plistDict* node;
        size_t refs; // where its references begin in refs_
    };

    // The scalar whose encoding stands at `from` to the end of out_: an equal one met before (and
    // the new encoding taken back), or a new one.
    uint32_t Shared(size_t from);
    // Encodes the scalar at the end of out_; false, with `why`, when it has no binary form.
    bool Encode(const plistDict::Entry& entry, std::string& why);
    bool EncodeString(std::string_view text);
    uint32_t NewContainer(const plistDict& node);
    // Appends the containers, the offset table and the trailer to out_, and hands it over.
    void Finish(uint64_t top, std::string& bytes);

    // The file as it grows: the header, then each scalar as it is first met, in their order, so
    // that a scalar's place is its offset; the containers follow when the references' width is
    // known.
    std::string out_ = "bplist00";
    std::string scratch_;
    std::vector<uint64_t> scalarAt_;
    std::vector<Container> containers_;
    std::vector<uint32_t> refs_;
    // By the hash of its encoding, scalar + 1 (0: empty) beside the hash; a power of two.
    struct Slot {
        uint32_t scalar;
        uint32_t hash;
    };
    std::vector<Slot> slots_;
    // The reference of each key met, by the tree's one copy of the key's text.
    std::unordered_map<const std::string*, uint32_t> keys_;
};

uint32_t Writer::Shared(size_t from)
{
    const std::string_view encoding(out_.data() + from, out_.size() - from);
    const size_t count = scalarAt_.size();
    if ((count + 1) * 3 > slots_.size() * 2) {
        std::vector<Slot> grown(slots_.empty() ? 1024 : slots_.size() * 2, Slot { 0, 0 });
        const size_t mask = grown.size() - 1;
        for (const Slot& old : slots_) {
            if (old.scalar == 0)
                continue;
            size_t slot = old.hash & mask;
            while (grown[slot].scalar != 0)
                slot = (slot + 1) & mask;
            grown[slot] = old;
        }
        slots_.swap(grown);
    }
    const auto hash = static_cast<uint32_t>(std::hash<std::string_view> {}(encoding));
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    for (; slots_[slot].scalar != 0; slot = (slot + 1) & mask) {
        if (slots_[slot].hash != hash)
            continue;
        const size_t i = slots_[slot].scalar - 1;
        const size_t end = i + 1 < count ? scalarAt_[i + 1] : from;
        if (std::string_view(out_.data() + scalarAt_[i], end - scalarAt_[i]) == encoding) {
            out_.resize(from);
            return static_cast<uint32_t>(i);
        }
    }
    if (count >= kContainer)
        throw std::length_error("too many objects for a binary property list");
    scalarAt_.push_back(from);
    slots_[slot] = { static_cast<uint32_t>(count + 1), hash };
    return static_cast<uint32_t>(count);
}

bool Writer::EncodeString(std::string_view text)
{
    bool ascii = true;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        AppendMarker(out_, 0x5, text.size());
        out_.append(text.data(), text.size());
        return true;
    }
    scratch_.clear();
    const std::optional<size_t> units = binaryscalars::AppendUtf16(text, scratch_);
    if (!units)
        return false;
    AppendMarker(out_, 0x6, *units);
    out_ += scratch_;
    return true;
}

bool Writer::Encode(const plistDict::Entry& entry, std::string& why)
{
    const PlistText value = entry.value();
    const std::string_view text(value.data(), value.size());
    switch (entry.kind()) {
    case Kind::String:
        if (EncodeString(text))
            return true;
        why = "is no UTF-8 text, which a binary property list cannot hold";
        return false;
    case Kind::Integer: {
        const std::optional<Int128> number = binaryscalars::ParseInteger(text);
        if (!number) {
            why = "is no integer from -2^127 to 2^127-1";
            return false;
        }
        __extension__ using Uint128 = unsigned __int128;
        const Int128 v = *number;
        if (v >= 0 && v <= Int128 { UINT32_MAX }) {
            const unsigned bytes = v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : 4;
            out_ += static_cast<char>(0x10 | (bytes == 1 ? 0 : bytes == 2 ? 1 : 2));
            AppendNumber(out_, static_cast<uint64_t>(v), bytes);
        } else if (v >= Int128 { INT64_MIN } && v <= Int128 { INT64_MAX }) {
            out_ += static_cast<char>(0x13);
            AppendNumber(out_, static_cast<uint64_t>(static_cast<int64_t>(v)), 8);
        } else {
            const auto bits = static_cast<Uint128>(v);
            out_ += static_cast<char>(0x14);
            AppendNumber(out_, static_cast<uint64_t>(bits >> 64), 8);
            AppendNumber(out_, static_cast<uint64_t>(bits), 8);
        }
        return true;
    }
    case Kind::Real:
    case Kind::Date: {
        const std::optional<double> number
            = entry.kind() == Kind::Real ? binaryscalars::ParseReal(text) : binaryscalars::DateSeconds(text);
        if (!number) {
            why = entry.kind() == Kind::Real ? "is no number" : "is no date the calendar has";
            return false;
        }
        uint64_t bits;
        std::memcpy(&bits, &*number, sizeof bits);
        out_ += static_cast<char>(entry.kind() == Kind::Real ? 0x23 : 0x33);
        AppendNumber(out_, bits, 8);
        return true;
    }
    case Kind::Boolean:
        out_ += static_cast<char>(plisttext::EqualsIgnoringCase(text, "true") ? 0x09 : 0x08);
        return true;
    case Kind::Data: {
        const std::optional<std::string> bytes = base64::DecodeExactly(text);
        if (!bytes) {
            why = "is no Base64 text";
            return false;
        }
        AppendMarker(out_, 0x4, bytes->size());
        out_ += *bytes;
        return true;
    }
    default:
        why = "is of type " + std::string(entry.type()) + ", which binary property lists do not know";
        return false;
    }
}

uint32_t Writer::NewContainer(const plistDict& node)
{
    containers_.push_back({ &node, 0 });
    return static_cast<uint32_t>(containers_.size() - 1) | kContainer;
}

bool Writer::Tree(const plistDict& root, std::string& bytes, std::string& why)
{
    NewContainer(root);
    // Each container's references are made at once, keys before values, so they stand together;
    // the containers among them are filled later, from this list.
    for (size_t c = 0; c < containers_.size(); ++c) {
        const plistDict& node = *containers_[c].node;
        containers_[c].refs = refs_.size();
        const int32_t count = node.count();
        if (!node.isArray()) {
            for (int32_t i = 0; i < count; ++i) {
                const std::string& key = node.EntryAt(i).key();
                const auto known = keys_.find(&key);
                if (known != keys_.end()) {
                    refs_.push_back(known->second);
                    continue;
                }
                const size_t from = out_.size();
                if (!EncodeString(key)) {
                    why = EntryPath(node, key)
                        + ": its key is no UTF-8 text, which a binary property list cannot hold";
                    return false;
                }
                refs_.push_back(Shared(from));
                keys_.emplace(&key, refs_.back());
            }
        }
        for (int32_t i = 0; i < count; ++i) {
            const plistDict::Entry& entry = node.EntryAt(i);
            const size_t from = out_.size();
            if (const plistDict* child = entry.child()) {
                if (const std::optional<uint64_t> uid = UidOf(*child)) {
                    const unsigned width = WidthFor(*uid);
                    out_ += static_cast<char>(0x80 | (width - 1));
                    AppendNumber(out_, *uid, width);
                    refs_.push_back(Shared(from));
                } else {
                    refs_.push_back(NewContainer(*child));
                }
                continue;
            }
            std::string problem;
            if (!Encode(entry, problem)) {
                why = EntryPath(node, entry.key()) + ": " + problem;
                return false;
            }
            refs_.push_back(Shared(from));
        }
    }
    Finish(scalarAt_.size(), bytes);
    return true;
}

bool Writer::Value(const plistDict::Entry& entry, std::string& bytes, std::string& why)
{
    std::string problem;
    if (!Encode(entry, problem)) {
        why = "the value " + problem;
        return false;
    }
    Shared(8);
    Finish(0, bytes);
    return true;
}

void Writer::Finish(uint64_t top, std::string& bytes)
{
    const uint64_t scalars = scalarAt_.size();
    const uint64_t objects = scalars + containers_.size();
    const unsigned refSize = WidthFor(objects - 1);
    const auto size = [refSize](const plistDict& node) {
        const auto count = static_cast<uint64_t>(node.count());
        return MarkerSize(count) + count * refSize * (node.isArray() ? 1 : 2);
    };
    uint64_t last = scalars ? scalarAt_.back() : 8;
    uint64_t table = out_.size();
    for (const Container& c : containers_) {
        last = table;
        table += size(*c.node);
    }
    const unsigned offsetSize = WidthFor(last);
    const size_t containersAt = out_.size();
    out_.resize(static_cast<size_t>(table + objects * offsetSize + 32), '\0');
    char* put = out_.data() + containersAt;
    for (const Container& c : containers_) {
        const auto count = static_cast<uint64_t>(c.node->count());
        const uint64_t refs = count * (c.node->isArray() ? 1 : 2);
        put = PutMarker(put, c.node->isArray() ? 0xA : 0xD, count);
        for (uint64_t r = 0; r < refs; ++r, put += refSize) {
            const uint32_t ref = refs_[c.refs + r];
            PutNumber(put, ref & kContainer ? scalars + (ref & ~kContainer) : ref, refSize);
        }
    }
    for (uint64_t at : scalarAt_) {
        PutNumber(put, at, offsetSize);
        put += offsetSize;
    }
    uint64_t at = containersAt;
    for (const Container& c : containers_) {
        PutNumber(put, at, offsetSize);
        put += offsetSize;
        at += size(*c.node);
    }
    put[6] = static_cast<char>(offsetSize);
    put[7] = static_cast<char>(refSize);
    PutNumber(put + 8, objects, 8);
    PutNumber(put + 16, top, 8);
    PutNumber(put + 24, table, 8);
    bytes.swap(out_);
}

} // namespace
bool Write(const plistDict& root, std::string& bytes, std::string& why)
{
    return Writer().Tree(root, bytes, why);
}

bool WriteValue(const plistDict::Entry& entry, std::string& bytes, std::string& why)
{
    if (entry.isContainer() && entry.child())
        return Write(*entry.child(), bytes, why);
    return Writer().Value(entry, bytes, why);
}

} // namespace olv::binaryformat
