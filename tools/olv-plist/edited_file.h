// A file that PlistBuddy's and defaults' faces open once and save whole: its edit lock held from
// opening to the end, a missing file started as an empty dict and written only when saved, and a
// file that is not read whole, or not as a property list, never saved over. Old-style text is
// read too, and saved into its own bytes as the plutil verbs save it.
#pragma once

#include "olvander/plist/openstep_format.h"
#include "plist/file_lock.h"

#include <memory>
#include <string>

namespace olv {
class plist;
}

namespace olv::plisttool {

// An existing file read as the library reads it, or as old-style text (with a dict or an array at
// the top) when it holds such text, its places then in `layout`. The document's error() and
// errorMessage() tell a file that is neither, the old-style reader's fault named in the message.
struct LoadedFile {
    std::unique_ptr<plist> document;
    bool openStep = false;
};
LoadedFile LoadFile(const std::string& path, openstepformat::Layout& layout);

class EditedFile {
public:
    enum class Opened {
        Read,
        Missing, // no such file: an empty dict, bound to the path
        NotAPropertyList, // or not read whole: why() says which
    };

    EditedFile();
    ~EditedFile();
    EditedFile(const EditedFile&) = delete;
    EditedFile& operator=(const EditedFile&) = delete;

    // Takes the lock (once) and reads `path`. A file that exists but cannot be read raises, as the
    // library's loading does.
    Opened Open(const std::string& path);
    // Reads the file again, dropping every change; the document stays as it was unless Read or
    // Missing.
    Opened Reload();

    // Writes the document, whole or not at all; false with `why`. Old-style text keeps every byte
    // the edits did not concern; given a new top level, it is written anew in Xcode's layout.
    bool Save(std::string& why);

    plist& document() { return *document_; }
    const std::string& path() const { return path_; }
    // Why the file was not opened.
    const std::string& why() const { return why_; }

private:
    std::string path_;
    std::unique_ptr<plistfile::EditLock> lock_;
    std::unique_ptr<plist> document_;
    std::string why_;
    bool openStep_ = false;
    openstepformat::Layout layout_;
    const char* readText_ = nullptr; // the old-style text the document was read from
    size_t readSize_ = 0;
};

} // namespace olv::plisttool
