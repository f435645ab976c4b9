#include "tools/olv-plist/buddy_words.h"

namespace olv::plisttool {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::vector<std::string> BuddyWords(std::string_view line, size_t most)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (most > 0 && words.size() < most) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            break;
        const bool last = words.size() + 1 == most;
        std::string word;
        // Blanks outside quotes that a later character may still turn into part of the last word.
        std::string pendingBlanks;
        char quote = 0;
        for (; at < line.size(); ++at) {
            const char c = line[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
                else if (quote == '"' && c == '\\' && at + 1 < line.size() && line[at + 1] == '"')
                    word += line[++at];
                else
                    word += c;
                continue;
            }
            if (IsBlank(c)) {
                if (!last)
                    break;
                pendingBlanks += c;
                continue;
            }
            word += pendingBlanks;
            pendingBlanks.clear();
            if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '\\' && at + 1 < line.size()) {
                const char next = line[++at];
                if (next == ':' || next == '\\')
                    word += '\\';
                word += next;
            } else {
                word += c;
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string BuddyValueText(std::string_view word)
{
    std::string text;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\' && i + 1 < word.size() && (word[i + 1] == ':' || word[i + 1] == '\\'))
            ++i;
        text += word[i];
    }
    return text;
}

} // namespace olv::plisttool
