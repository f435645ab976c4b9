#include "plist_store.h"

#include "plist_text.h"

#include <cstring>

namespace olv {
namespace {

constexpr size_t kBlockSize = 256 * 1024;

} // namespace

std::string_view PlistStore::Keep(std::string_view part)
{
    if (part.empty() || Holds(part))
        return part;
    if (part.size() > kBlockSize / 8) {
        // Large texts get a block of their own, leaving the current one to small ones.
        blocks_.emplace_back(new char[part.size()]);
        std::memcpy(blocks_.back().get(), part.data(), part.size());
        return { blocks_.back().get(), part.size() };
    }
    if (part.size() > left_) {
        blocks_.emplace_back(new char[kBlockSize]);
        free_ = blocks_.back().get();
        left_ = kBlockSize;
    }
    char* at = free_;
    std::memcpy(at, part.data(), part.size());
    free_ += part.size();
    left_ -= part.size();
    return { at, part.size() };
}

const PlistStore::Key& PlistStore::Intern(std::string_view key)
{
    if (slots_.empty())
        slots_.assign(64, nullptr);
    size_t mask = slots_.size() - 1;
    const uint64_t hash = plisttext::ExactHash(key);
    size_t slot = hash & mask;
    for (; slots_[slot]; slot = (slot + 1) & mask) {
        if (slots_[slot]->text == key)
            return *slots_[slot];
    }
    keys_.push_back({ std::string(key), plisttext::HashIgnoringCase(key) });
    const Key* added = &keys_.back();
    if (keys_.size() * 3 > slots_.size() * 2) {
        std::vector<const Key*> grown(slots_.size() * 2, nullptr);
        mask = grown.size() - 1;
        for (const Key& k : keys_) {
            size_t at = plisttext::ExactHash(k.text) & mask;
            while (grown[at])
                at = (at + 1) & mask;
            grown[at] = &k;
        }
        slots_.swap(grown);
    } else {
        slots_[slot] = added;
    }
    return *added;
}

const PlistStore::Key& PlistStore::Number(size_t i)
{
    while (numbers_.size() <= i)
        numbers_.push_back(&Intern(std::to_string(numbers_.size())));
    return *numbers_[i];
}

} // namespace olv
