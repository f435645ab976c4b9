// Splits XML property-list text into tags and texts, one pass over a buffer the caller keeps.
// Comments, processing instructions and the document-type declaration are skipped; a CDATA
// section is a text of its own whose content is taken literally.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace olv {

class PlistTokenizer {
public:
    enum class Kind {
        StartTag, // <name ...>
        EmptyTag, // <name .../>
        EndTag, // </name>
        Text, // character data as written: references undecoded, line ends unnormalized
        CData, // the content of <![CDATA[...]]>
        End, // the end of the text (also after an unterminated construct)
    };

    struct Token {
        Kind kind = Kind::End;
        std::string_view name; // of a tag, without attributes
        std::string_view text; // of a Text or CData token
        size_t offset = 0; // where the token starts in the buffer
    };

    explicit PlistTokenizer(std::string_view text)
        : text_(text)
    {
    }

    Token Next();
    // The next tag (or End), passing over texts and CDATA sections.
    Token NextTag();
    bool AtEnd() const { return position_ >= text_.size(); }
    std::string_view buffer() const { return text_; }

    // Appends character data to `out` as an XML parser delivers it: references decoded (an "&"
    // that starts none stays as it is) and, unless told otherwise, line ends (CR LF, CR) turned
    // into LF.
    static void AppendDecoded(std::string_view text, std::string& out, bool normalizeLineEnds = true);
    // The same for the literal content of a CDATA section: only line ends are normalized.
    static void AppendLiteral(std::string_view text, std::string& out);

    // The line (1 for the first) on which `offset` of `text` stands, whatever the line ends. At
    // the very end of a text that ends with a line end, the last line: the text stops there, not
    // on the empty line after it.
    static size_t LineAt(std::string_view text, size_t offset);

private:
    Token Markup();
    Token Tag(size_t start);

    std::string_view text_;
    size_t position_ = 0;
};

} // namespace olv
