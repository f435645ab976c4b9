// A property-list document bound to a file: reads it into a tree of plistDict nodes, keeps the
// lines before the top-level dict, and writes the tree back as an XML property list. Binary
// property lists are read and written through `plutil` on a temporary XML copy.
//
// Operations record their outcome in error() / errorMessage() instead of raising; the one
// exception is a file that exists but cannot be read (NilObjectException).
#pragma once

#include "plist_dict.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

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
    // top-level dict gives "Not a plist file". Throws NilObjectException when the file exists
    // but cannot be read.
    void Load(const std::filesystem::path& file, const std::filesystem::path& other);
    // Reads the document from XML text; the file binding stays as it is.
    void LoadFromText(std::string_view text);

    // Writes the document to savePath() (a new file renamed into place, so the old file stays
    // whole when writing fails); a binary document is then converted and put in place of its
    // own file. With cleanup, Cleanup() follows.
    void Save(bool cleanup);
    void Save();
    // Deletes the temporary XML copy of a binary document.
    void Cleanup();
    // As Save, and marks the written files invisible. `file` plays no part.
    void SaveAsInvisible(const std::filesystem::path& file, bool cleanup);
    void SaveAsInvisible(const std::filesystem::path& file);

    // The document's text exactly as Save writes it.
    void WriteTo(TextOutputStream& stream) const;
    std::string ToText() const;

    plistDict& root() { return *root_; }
    const plistDict& root() const { return *root_; }
    bool error() const { return error_; }
    const std::string& errorMessage() const { return errorMessage_; }
    // The file Save writes: the document's file, or the temporary XML copy of a binary one.
    const std::filesystem::path& savePath() const { return savePath_; }
    bool isBinary() const { return isBinary_; }
    // A binary document's own file.
    const std::filesystem::path& org() const { return org_; }
    // The lines before the top-level dict's entries, the "<dict>" line last.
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

    // Replaces the clipboard's text with DumpText().
    void Dump() const;
    // The document in the writer's layout, with the search-mark lines and carriage returns.
    std::string DumpText() const;

    using DebugMessageHandler = std::function<void(const std::string& message)>;
    // The program installs a message box here; without one, messages go to standard error.
    static void InstallDebugMessageHandler(DebugMessageHandler handler);

private:
    friend class plistDict;

    void RecordError(bool flag, std::string message);
    void ResetRoot();
    void LoadFile(const std::filesystem::path& source);
    // Converts savePath() to binary and puts it in place of org(); false on failure.
    bool ConvertBack();
    void SaveDocument(bool cleanup, bool invisible);
    static std::filesystem::path UnreadableCopyPath(const std::filesystem::path& file);
    bool ReadStructure(plistDict& node, std::string_view text);
    // A node of this document is being destroyed.
    void ForgetNode(const plistDict* node);

    // Declared before root_: the nodes report their destruction while root_ is destroyed.
    plistDict* foundDict_ = nullptr;
    std::string foundKey_;
    std::string foundValue_;
    std::string foundType_;
    std::string lastSearch_;

    std::unique_ptr<plistDict> root_;
    std::vector<std::string> headers_;
    std::filesystem::path savePath_;
    std::filesystem::path org_;
    std::string errorMessage_;
    bool error_ = false;
    bool isBinary_ = false;
    // A binary file that plutil did not convert is never replaced by what was (not) read of it.
    bool unreadBinary_ = false;
    // The file held text that is not a property list: its bytes are kept beside it at the next save.
    bool keepUnreadableText_ = false;
    bool debug_ = false;
};

} // namespace olv
