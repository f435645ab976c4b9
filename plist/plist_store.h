// What the texts of a tree are kept in: the text the tree was read from, the texts the reader
// had to change (references decoded, line ends normalized, Base64 without its blanks), and one
// copy of every key, shared by all the entries that use it (a library's 50,000 tracks use 17).
// Entries point into it and every node of a tree holds it, so it lives as long as any of them.
// A value set later is owned by its entry instead, so that setting values never makes it grow.
#pragma once

#include "text_buffer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

class PlistStore {
public:
    struct Key {
        std::string text;
        uint64_t foldedHash; // plisttext::HashIgnoringCase(text), asked for on every lookup
    };

    PlistStore() = default;
    PlistStore(const PlistStore&) = delete;
    PlistStore& operator=(const PlistStore&) = delete;

    // Keeps `text`, which the tree is then read from: its unchanged texts stay where they are.
    void Adopt(TextBuffer text) { text_ = std::move(text); }
    std::string_view text() const { return text_.view(); }
    // `part` lies inside the adopted text.
    bool Holds(std::string_view part) const
    {
        return !part.empty() && part.data() >= text_.data()
            && part.data() + part.size() <= text_.data() + text_.size();
    }
    // `part` itself when it lies inside the adopted text, else a copy kept here.
    std::string_view Keep(std::string_view part);

    // The one copy of `key`.
    const Key& Intern(std::string_view key);
    // The key of array element `i`: its decimal text.
    const Key& Number(size_t i);

private:
    TextBuffer text_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
    std::deque<Key> keys_;
    std::vector<const Key*> slots_; // open addressing by exact text; a power of two in size
    std::vector<const Key*> numbers_;
};

} // namespace olv
