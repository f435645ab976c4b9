// Writes "bplist00" straight from a tree, in one walk with a stack of its own. Scalars are
// encoded as they are met and shared: two equal encodings are one object (strings, keys among
// them, numbers, dates, data), as Apple's and Python's writers share them; containers never are.
// References and offsets take the fewest of 1, 2, 4 or 8 bytes that hold the largest of them.
#include "olvander/plist/binary_format.h"

#include "base64.h"
#include "binary_scalars.h"
#include "plist_text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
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
    // `expected`: about how many bytes the file will take, so that its room is taken once.
    explicit Writer(size_t expected);
    bool Tree(const plistDict& root, TextBuffer& bytes, std::string& why);
    bool Value(const plistDict::Entry& entry, TextBuffer& bytes, std::string& why);

private:
    // A reference made before the objects are numbered: a scalar's place in scalarAt_, or, with
    // this bit, a container's in containers_. Scalars are numbered first, containers after them.
    static constexpr uint32_t kContainer = 1u << 31;
    struct Container {
        const plistDict* node;
        size_t refs; // where its references begin in refs_
    };
    // By the hash of its encoding: where the encoding stands in out_, and scalar + 1 (0: empty).
    // Encodings are prefix-free (the marker and count give the length), so the bytes at `at`
    // equal to an encoding are that encoding.
    struct Slot {
        uint64_t at;
        uint32_t scalar;
        uint32_t hash;
    };
    // A scalar encoded in batch_ whose reference is still to be found: looked up a batch at a
    // time, so that the table's cache misses overlap.
    struct Pending {
        size_t from;
        size_t size;
        size_t ref; // where its reference goes in refs_
        const std::string* key; // a dict's key, remembered by its place
        uint32_t position;
        uint32_t hash;
    };
    static constexpr size_t kBatch = 32;

    void Append(const char* bytes, size_t size)
    {
        if (out_.capacity() - out_.size() < size)
            Grow(size);
        std::memcpy(out_.data() + out_.size(), bytes, size);
        out_.Resize(out_.size() + size);
    }
    void Grow(size_t more);
    // Encodes the scalar into batch_; false, with `why`, when it has no binary form.
    bool Encode(const plistDict::Entry& entry, std::string& why);
    bool EncodeString(std::string_view text);
    void Queue(size_t from, size_t ref, const std::string* key, uint32_t position);
    // Finds or adds every pending scalar and fills its reference.
    void Resolve();
    uint32_t Shared(const Pending& pending);
    void GrowTable();
    uint32_t NewContainer(const plistDict& node);
    // Appends the containers, the offset table and the trailer to out_, and hands it over.
    void Finish(uint64_t top, TextBuffer& bytes);

    // The file as it grows: the header, then each scalar as it is first met, in their order, so
    // that a scalar's place is its offset; the containers follow when the references' width is
    // known.
    TextBuffer out_;
    std::string batch_;
    std::vector<Pending> pending_;
    std::string scratch_;
    std::vector<uint64_t> scalarAt_;
    std::vector<Container> containers_;
    // References, in memory taken once and never cleared: each is written before it is read.
    TextBuffer refMemory_;
    uint32_t* refs_ = nullptr;
    size_t refCount_ = 0;
    void AddRefs(size_t count)
    {
        const size_t bytes = (refCount_ + count) * sizeof(uint32_t);
        if (bytes > refMemory_.capacity()) {
            refMemory_.Resize(refCount_ * sizeof(uint32_t));
            refMemory_.Reserve(std::max(bytes, refMemory_.capacity() * 2));
            refs_ = reinterpret_cast<uint32_t*>(refMemory_.data());
        }
        refCount_ += count;
    }
    // A power of two in size, at most two thirds full; in memory that comes zeroed.
    TextBuffer slotMemory_;
    Slot* slots_ = nullptr;
    size_t slotCount_ = 0;
    void NewTable(size_t count)
    {
        slotMemory_ = TextBuffer::Zeroed(count * sizeof(Slot));
        slots_ = reinterpret_cast<Slot*>(slotMemory_.data());
        slotCount_ = count;
    }
    // The reference of the key met last at each place of a dict: siblings hold the same keys.
    std::vector<std::pair<const std::string*, uint32_t>> recentKeys_;
};

// A quick hash of a short encoding, 8 bytes at a time.
uint32_t HashOf(const char* bytes, size_t size)
{
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (size * 0xC2B2AE3D27D4EB4Full);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x9FB21C651E98DF25ull;
        h ^= h >> 29;
    }
    if (i < size) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        h = (h ^ word) * 0x9FB21C651E98DF25ull;
        h ^= h >> 29;
    }
    h *= 0xD6E8FEB86659FD93ull;
    return static_cast<uint32_t>(h >> 32);
}

Writer::Writer(size_t expected)
{
    out_.Reserve(expected + 4096);
    std::memcpy(out_.data(), "bplist00", 8);
    out_.Resize(8);
    pending_.reserve(kBatch);
    // Room no file of that size outgrows, taken once; what is not written costs nothing.
    refMemory_.Reserve(expected / 2 + 64);
    refs_ = reinterpret_cast<uint32_t*>(refMemory_.data());
    scalarAt_.reserve(expected / 24);
    // Files hold about one scalar in 40 bytes or more: room for them at once.
    size_t count = 1024;
    while (count * 2 < expected / 40 * 3)
        count *= 2;
    NewTable(count);
}

void Writer::Grow(size_t more)
{
    size_t capacity = out_.capacity() * 2;
    if (capacity < out_.size() + more)
        capacity = out_.size() + more;
    out_.Reserve(capacity);
}

void Writer::GrowTable()
{
    TextBuffer oldMemory = std::move(slotMemory_);
    const Slot* old = reinterpret_cast<const Slot*>(oldMemory.data());
    const size_t oldCount = slotCount_;
    NewTable(oldCount * 2);
    const size_t mask = slotCount_ - 1;
    for (size_t i = 0; i < oldCount; ++i) {
        if (old[i].scalar == 0)
            continue;
        size_t slot = old[i].hash & mask;
        while (slots_[slot].scalar != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = old[i];
    }
}

uint32_t Writer::Shared(const Pending& pending)
{
    const char* encoding = batch_.data() + pending.from;
    const size_t count = scalarAt_.size();
    if ((count + 1) * 3 > slotCount_ * 2)
        GrowTable();
    const size_t mask = slotCount_ - 1;
    size_t slot = pending.hash & mask;
    for (; slots_[slot].scalar != 0; slot = (slot + 1) & mask) {
        const Slot& found = slots_[slot];
        if (found.hash == pending.hash && found.at + pending.size <= out_.size()
            && std::memcmp(out_.data() + found.at, encoding, pending.size) == 0)
            return found.scalar - 1;
    }
    if (count >= kContainer)
        throw std::length_error("too many objects for a binary property list");
    const size_t at = out_.size();
    Append(encoding, pending.size);
    scalarAt_.push_back(at);
    slots_[slot] = { at, static_cast<uint32_t>(count + 1), pending.hash };
    return static_cast<uint32_t>(count);
}

void Writer::Queue(size_t from, size_t ref, const std::string* key, uint32_t position)
{
    const size_t size = batch_.size() - from;
    pending_.push_back({ from, size, ref, key, position, HashOf(batch_.data() + from, size) });
    if (pending_.size() == kBatch)
        Resolve();
}

void Writer::Resolve()
{
    const size_t mask = slotCount_ - 1;
    for (const Pending& p : pending_)
        __builtin_prefetch(&slots_[p.hash & mask]);
    for (const Pending& p : pending_) {
        const Slot& first = slots_[p.hash & mask];
        if (first.scalar != 0 && first.hash == p.hash && first.at < out_.size())
            __builtin_prefetch(out_.data() + first.at);
    }
    for (const Pending& p : pending_) {
        const uint32_t ref = Shared(p);
        refs_[p.ref] = ref;
        if (p.key) {
            if (recentKeys_.size() <= p.position)
                recentKeys_.resize(p.position + 1, { nullptr, 0 });
            recentKeys_[p.position] = { p.key, ref };
        }
    }
    pending_.clear();
    batch_.clear();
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
        AppendMarker(batch_, 0x5, text.size());
        batch_.append(text.data(), text.size());
        return true;
    }
    scratch_.clear();
    const std::optional<size_t> units = binaryscalars::AppendUtf16(text, scratch_);
    if (!units)
        return false;
    AppendMarker(batch_, 0x6, *units);
    batch_ += scratch_;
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
            batch_ += static_cast<char>(0x10 | (bytes == 1 ? 0 : bytes == 2 ? 1 : 2));
            AppendNumber(batch_, static_cast<uint64_t>(v), bytes);
        } else if (v >= Int128 { INT64_MIN } && v <= Int128 { INT64_MAX }) {
            batch_ += static_cast<char>(0x13);
            AppendNumber(batch_, static_cast<uint64_t>(static_cast<int64_t>(v)), 8);
        } else {
            const auto bits = static_cast<Uint128>(v);
            batch_ += static_cast<char>(0x14);
            AppendNumber(batch_, static_cast<uint64_t>(bits >> 64), 8);
            AppendNumber(batch_, static_cast<uint64_t>(bits), 8);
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
        batch_ += static_cast<char>(entry.kind() == Kind::Real ? 0x23 : 0x33);
        AppendNumber(batch_, bits, 8);
        return true;
    }
    case Kind::Boolean:
        batch_ += static_cast<char>(plisttext::EqualsIgnoringCase(text, "true") ? 0x09 : 0x08);
        return true;
    case Kind::Data: {
        scratch_.clear();
        if (!base64::AppendDecodedExactly(text, scratch_)) {
            why = "is no Base64 text";
            return false;
        }
        AppendMarker(batch_, 0x4, scratch_.size());
        batch_ += scratch_;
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

bool Writer::Tree(const plistDict& root, TextBuffer& bytes, std::string& why)
{
    NewContainer(root);
    // Each container's references are made at once, keys before values, so they stand together;
    // the containers among them are filled later, from this list.
    for (size_t c = 0; c < containers_.size(); ++c) {
        const plistDict& node = *containers_[c].node;
        const size_t base = refCount_;
        containers_[c].refs = base;
        const auto count = static_cast<size_t>(node.count());
        const bool dict = !node.isArray();
        AddRefs(dict ? 2 * count : count);
        size_t values = base;
        if (dict) {
            values += count;
            for (size_t i = 0; i < count; ++i) {
                const std::string& key = node.EntryAt(static_cast<int32_t>(i)).key();
                if (i < recentKeys_.size() && recentKeys_[i].first == &key) {
                    refs_[base + i] = recentKeys_[i].second;
                    continue;
                }
                const size_t from = batch_.size();
                if (!EncodeString(key)) {
                    why = EntryPath(node, key)
                        + ": its key is no UTF-8 text, which a binary property list cannot hold";
                    return false;
                }
                Queue(from, base + i, &key, static_cast<uint32_t>(i));
            }
        }
        for (size_t i = 0; i < count; ++i) {
            const plistDict::Entry& entry = node.EntryAt(static_cast<int32_t>(i));
            const size_t from = batch_.size();
            if (const plistDict* child = entry.child()) {
                if (const std::optional<uint64_t> uid = UidOf(*child)) {
                    const unsigned width = WidthFor(*uid);
                    batch_ += static_cast<char>(0x80 | (width - 1));
                    AppendNumber(batch_, *uid, width);
                    Queue(from, values + i, nullptr, 0);
                } else {
                    refs_[values + i] = NewContainer(*child);
                }
                continue;
            }
            std::string problem;
            if (!Encode(entry, problem)) {
                why = EntryPath(node, entry.key()) + ": " + problem;
                return false;
            }
            Queue(from, values + i, nullptr, 0);
        }
    }
    Resolve();
    Finish(scalarAt_.size(), bytes);
    return true;
}

bool Writer::Value(const plistDict::Entry& entry, TextBuffer& bytes, std::string& why)
{
    std::string problem;
    if (!Encode(entry, problem)) {
        why = "the value " + problem;
        return false;
    }
    AddRefs(1);
    Queue(0, 0, nullptr, 0);
    Resolve();
    refCount_ = 0;
    Finish(0, bytes);
    return true;
}

void Writer::Finish(uint64_t top, TextBuffer& bytes)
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
    const auto total = static_cast<size_t>(table + objects * offsetSize + 32);
    if (out_.capacity() < total)
        out_.Reserve(total);
    char* put = out_.data() + containersAt;
    for (const Container& c : containers_) {
        const auto count = static_cast<uint64_t>(c.node->count());
        const uint64_t refs = count * (c.node->isArray() ? 1 : 2);
        put = PutMarker(put, c.node->isArray() ? 0xA : 0xD, count);
        const uint32_t* ref = refs_ + c.refs;
        for (uint64_t r = 0; r < refs; ++r, put += refSize)
            PutNumber(put, ref[r] & kContainer ? scalars + (ref[r] & ~kContainer) : ref[r], refSize);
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
    std::memset(put, 0, 6);
    put[6] = static_cast<char>(offsetSize);
    put[7] = static_cast<char>(refSize);
    PutNumber(put + 8, objects, 8);
    PutNumber(put + 16, top, 8);
    PutNumber(put + 24, table, 8);
    out_.Resize(total);
    bytes = std::move(out_);
}

// About the size of the binary form of the tree under `root`: the text it was read from, which
// is larger when XML. Room beyond what is written costs nothing.
size_t Expected(const plistDict& root)
{
    return root.sourceSize();
}

} // namespace

bool Write(const plistDict& root, TextBuffer& bytes, std::string& why)
{
    return Writer(Expected(root)).Tree(root, bytes, why);
}

bool Write(const plistDict& root, std::string& bytes, std::string& why)
{
    TextBuffer written;
    if (!Write(root, written, why))
        return false;
    bytes.assign(written.view());
    return true;
}

bool WriteValue(const plistDict::Entry& entry, std::string& bytes, std::string& why)
{
    if (entry.isContainer() && entry.child())
        return Write(*entry.child(), bytes, why);
    TextBuffer written;
    if (!Writer(0).Value(entry, written, why))
        return false;
    bytes.assign(written.view());
    return true;
}

} // namespace olv::binaryformat
