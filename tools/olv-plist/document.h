// The document a command works on: a file, or standard input when the FILE is "-".
#pragma once

#include "plist/file_lock.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace olv {
class plist;
}

namespace olv::plisttool {

struct Output;

class CommandDocument {
public:
    enum class Use { Read, Edit };
    // What the command takes at the top level: a dict or an array, or also one value alone
    // (print and convert, as plutil's do), which then stands as the one element of an array root.
    enum class Top { Container, AnyValue };

    CommandDocument();
    ~CommandDocument();
    CommandDocument(const CommandDocument&) = delete;
    CommandDocument& operator=(const CommandDocument&) = delete;

    // Loads `path` ("-": all of standard input); false, after printing why, when the file is
    // missing, cannot be read or holds no property list. To edit, the document's edit lock is
    // taken first and held until this object goes, and a document that was not read whole is
    // refused (it could not be saved); standard input cannot be edited. A lone value at the top
    // is read only with Top::AnyValue; otherwise the message names it.
    bool Open(const std::string& path, Use use, Output& output, Top top = Top::Container);

    // Saves with the library; false, after printing why, when it could not.
    bool Save(std::ostream& err);

    // The exit status of a reading command that did its work: a document that was not read whole
    // gets a warning and fails, though what was read has been printed.
    int Finish(std::ostream& err) const;

    // Why the document was not read whole, naming it; empty when it was.
    std::string IncompleteMessage() const;

    plist& document() { return *document_; }
    bool fromStandardInput() const { return fromStandardInput_; }
    // The top level is one value alone, the root's one element.
    bool loneValue() const { return loneValue_; }

private:
    bool LoadStandardInput(int fd, std::ostream& err, Top top);
    // After the library could not read `bytes` as a document: true when they hold a lone value at
    // the top, which is then loaded (with Top::AnyValue) or refused by name.
    bool LoadLoneValue(std::string_view bytes, const std::string& name, Top top, std::ostream& err);

    std::unique_ptr<plistfile::EditLock> lock_;
    std::unique_ptr<plist> document_;
    bool fromStandardInput_ = false;
    bool loneValue_ = false;
    bool refused_ = false; // LoadLoneValue has said why
};

// The edit lock on `path`, waiting as long as `output` says and telling standard error that it
// waits; nothing, after saying so, when another program held it all that time.
std::unique_ptr<plistfile::EditLock> LockForEditing(const std::string& path, Output& output);

// The name of standard input in messages.
std::string StandardInputName();

} // namespace olv::plisttool
