#include "tools/olv-plist/buddy_words.h"

namespace olv::plisttool {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::vector<std::string> BuddyWords(std::string_view line)
{
    std::vector<std::string> words;
    size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            return words;
        std::string word;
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
            } else if (IsBlank(c)) {
                break;
            } else if (c == '\'' || c == '"') {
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
