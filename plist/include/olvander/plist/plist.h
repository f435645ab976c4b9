// A property-list document bound to a file: reads it into a tree of plistDict nodes, keeps the
// lines before the top-level dict (or array), and writes the tree back as an XML property list.
// A document read from a file whose top level is an array has an array root; every other
// document (a new one, a missing file, one that is not a property list) has a dict root. Binary
// property lists are read straight into the tree and saved binary again (binary_conversion.h).
//
// Operations record their outcome in error() / errorMessage() instead of raising; the one
// exception is a file that exists but cannot be read (NilObjectException, whose message is the
// path and the reason). A document whose text was not read whole (incomplete()) is never saved.
#pragma once

#include "binary_format.h"
#include "openstep_format.h"
#include "plist_dict.h"
#include "read_result.h"
#include "text_buffer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

class FileMarks;
class TextOutputStream;

class plist {
public:
    // The four lines a new document starts with.
    static const std::vector<std::string>& DefaultHeaders();

    // An empty document with the default header lines, bound to no file.
    plist();
    // Load(file, other).
    plist(const std::filesystem::path& file, const std::filesystem::path& other);
    // Load(file, no alternative).
    explicit plist(const std::filesystem::path& file);
    ~plist();
    plist(const plist&) = delete;
    plist& operator=(const plist&) = delete;

    // Reads `file`, or `other` when `file` does not exist and `other` is not empty; the
    // document saves to `file` either way. A missing file gives an empty document with the
    // default headers and the error "<absolute path> does not exist"; a text without a
    // top-level dict or array gives "Not a plist file". Throws NilObjectException ("<path>: <reason>")
    // when the file exists but cannot be read, or is not a regular file.
    void Load(const std::filesystem::path& file, const std::filesystem::path& other);
    // What Load reads for `file`: its bytes, or those of the journal a save of it that was cut
    // off left (file_replace.h). Not read, with why, when it cannot be read.
    static plistfile::WholeFile ReadSource(const std::filesystem::path& file, TextBuffer& bytes);
    // Load(file, no alternative) of the bytes ReadSource gave for `file`, which are not read
    // again; `changed` as ReadSource said.
    void LoadRead(const std::filesystem::path& file, TextBuffer bytes, bool changed);
    // For callers that keep settings in a dict: a document with an array at the top becomes what
    // such a file was before arrays were read, "Not a plist file" with an empty dict, its bytes
    // kept beside it at the next save (a binary file is never saved over).
    void RequireDictRoot();
    // Reads the document from XML text; the file binding stays as it is.
    void LoadFromText(std::string_view text);
    // Reads the document from the bytes of a binary property list straight into the tree; the
    // file binding stays as it is. What the reader said: a document not read is an empty dict,
    // and one nested too deep is incomplete().
    binaryformat::ReadResult LoadFromBinary(std::string_view bytes);
    // Reads the document from old-style text straight into the tree (plist_openstep.cpp), which
    // keeps `bytes`: its texts without escapes stay views of them, and `layout` says where
    // everything stands, so that the edited tree can be written back into them (keptText()).
    // The file binding stays as it is; a text not read leaves an empty dict.
    openstepformat::ReadResult LoadFromOpenStep(TextBuffer bytes, openstepformat::Layout& layout);
    // The text the tree was read from, which LoadFromOpenStep keeps.
    std::string_view keptText() const;

    // Writes the document to savePath() whole or not at all (file_replace.h: what the file is,
    // it stays); a binary document is written binary. Refused, with the error recorded and the
    // file untouched, when the caller could not open the file for writing ("Could not open file
    // for saving"; errorDetail() says why) or the document was not read whole. With cleanup,
    // Cleanup() follows.
    void Save(bool cleanup);
    void Save();
    // Nothing left to clean up: a binary document's XML copy lives only while it is converted.
    void Cleanup();
    // As Save, and marks the written file invisible through `marks`. `file` plays no part.
    void SaveAsInvisible(FileMarks& marks, const std::filesystem::path& file, bool cleanup = false);

    // The document's text exactly as Save writes it.
    void WriteTo(TextOutputStream& stream) const;
    std::string ToText() const;

    plistDict& root() { return *root_; }
    const plistDict& root() const { return *root_; }
    bool error() const { return error_; }
    const std::string& errorMessage() const { return errorMessage_; }
    // For a failed save, what lies behind errorMessage(): the file and the system's reason.
    const std::string& errorDetail() const { return errorDetail_; }
    // The file Save writes.
    const std::filesystem::path& savePath() const { return savePath_; }
    bool isBinary() const { return isBinary_; }
    // A binary document's own file.
    const std::filesystem::path& org() const { return org_; }

    // Why the text was not read whole, if it was not: the tree holds what stood before the fault.
    enum class Incomplete : uint8_t {
        No,
        EndsEarly, // an element is never closed: the file was cut short
        TooDeep, // containers nested past plistDict::kMaxDepth were kept empty
        ChangedWhileRead, // the file's size or time moved while it was read
        // Not well-formed: read as far as it could be, but not as written.
        SecondTopLevelValue, // an element after the top-level dict or array
        KeyWithoutValue, // a key followed by another key or by its dict's end
        MarkupInValue, // a tag inside a key's or a value's text
    };
    Incomplete incomplete() const { return incomplete_; }
    // The line of the file at which the text stops or the fault stands (1 is the first line).
    size_t incompleteLine() const { return incompleteLine_; }
    // The fault in words, naming the file and the line; empty for a document read whole.
    std::string incompleteMessage() const;
    // The same, naming the document `name` (standard input, say).
    std::string IncompleteMessage(const std::string& name) const;
    // The lines before the top-level container's entries, the "<dict>" (or "<array>") line last.
    const std::vector<std::string>& headers() const { return headers_; }
    bool debug() const { return debug_; }
    // When on, every error a node records is also shown through the debug message handler.
    void SetDebug(bool on) { debug_ = on; }

    // ---- Search (plist_search.cpp) and dump (plist_dump.cpp).

    // Starts a search from the top: true when some value contains `text` (letter case aside);
    // the found properties then describe the first such entry in walk order.
    bool Find(std::string_view text);
    // The next match of the search, or of a new one when `text` changed. On false the found
    // properties still describe the previous match. The empty text finds nothing.
    bool FindNext(std::string_view text);
    // Marks every value in and below `node` as not reported yet.
    void ClearSearch(plistDict& node);
    plistDict* foundDict() const { return foundDict_; }
    const std::string& foundKey() const { return foundKey_; }
    const std::string& foundValue() const { return foundValue_; }
    const std::string& foundType() const { return foundType_; }

    struct SearchMatch {
        const plistDict* node;
        std::string key;
        std::string type;
        std::string value;
    };
    // Every match of `text`, in the order Find and FindNext report them, in one walk; the
    // marks are not touched.
    std::vector<SearchMatch> FindAll(std::string_view text) const;

    // The document in the writer's layout, with the search-mark lines and carriage returns: the
    // text the caller puts on the clipboard. Dump() is the same text.
    std::string DumpText() const;
    std::string Dump() const { return DumpText(); }

    using DebugMessageHandler = std::function<void(const std::string& message)>;
    // Where this document shows its errors while debug() is on (a program gives a message box);
    // without one, they go to standard error.
    void SetDebugMessageHandler(DebugMessageHandler handler) { debugHandler_ = std::move(handler); }

private:
    friend class plistDict;

    void RecordError(bool flag, std::string message);
    void ResetRoot();
    // Forgets what was read and binds the document to `file`.
    void Begin(const std::filesystem::path& file);
    // Every reader's start: an empty tree whose store keeps `bytes`, read whole so far, under
    // the default header lines.
    void BeginRead(TextBuffer bytes);
    void LoadFile(const std::filesystem::path& source);
    void LoadBytes(const std::filesystem::path& source, TextBuffer text, bool changed);
    binaryformat::ReadResult LoadBinary(const std::filesystem::path& source, TextBuffer bytes);
    void MarkIncomplete(Incomplete why, std::string_view text, size_t offset);
    // LoadFromText of a text the document keeps.
    void LoadText(TextBuffer text);
    // Writes the file; false with the error recorded.
    bool WriteFile();
    void SaveDocument(bool cleanup, FileMarks* invisible);
    static std::filesystem::path UnreadableCopyPath(const std::filesystem::path& file);
    // The search walk, from where the last call stopped.
    bool ReadStructure(std::string_view text);
    void RestartSearch();
    void NoteEdit() { ++edits_; }
    // A node of this document is being destroyed.
    void ForgetNode(const plistDict* node);

    // Declared before root_: the nodes report their destruction while root_ is destroyed.
    plistDict* foundDict_ = nullptr;
    std::string foundKey_;
    std::string foundValue_;
    std::string foundType_;
    std::string lastSearch_;
    // Where the search goes on: the nodes from the root down and the entry reached in each.
    struct SearchStep {
        plistDict* node;
        size_t position;
    };
    std::vector<SearchStep> searchPath_;
    // Changes to the tree, counted; the search path holds while the count is what it was.
    uint64_t edits_ = 0;
    uint64_t searchEdits_ = UINT64_MAX;

    std::unique_ptr<plistDict> root_;
    std::vector<std::string> headers_;
    std::filesystem::path savePath_;
    std::filesystem::path org_;
    std::string errorMessage_;
    std::string errorDetail_;
    size_t incompleteLine_ = 0;
    bool error_ = false;
    Incomplete incomplete_ = Incomplete::No;
    bool isBinary_ = false;
    // A binary file that was not converted is never replaced by what was (not) read of it.
    bool unreadBinary_ = false;
    // The file held text that is not a property list: its bytes are kept beside it at the next save.
    bool keepUnreadableText_ = false;
    bool debug_ = false;
    DebugMessageHandler debugHandler_;
};

} // namespace olv
