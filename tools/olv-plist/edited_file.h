// A file that PlistBuddy's and defaults' faces open once and save whole: its edit lock held from
// opening to the end, a missing file started as an empty dict and written only when saved, and a
// file that is not read whole, or not as a property list, never saved over.
#pragma once

#include "plist/file_lock.h"

#include <memory>
#include <string>

namespace olv {
class plist;
}

namespace olv::plisttool {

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

    // Writes the document, whole or not at all; false with `why`.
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
};

} // namespace olv::plisttool
