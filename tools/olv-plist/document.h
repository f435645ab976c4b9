// The document a command works on: a file, or standard input when the FILE is "-".
#pragma once

#include "olvander/plist/openstep_format.h"
#include "olvander/plist/text_buffer.h"
#include "plist/file_lock.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace olv {
class TextOutputStream;
class plist;
class plistDict;
} // namespace olv

namespace olv::plisttool {

struct Output;

class CommandDocument {
public:
    // Read: to look at. Edit: to change and save back, under the document's edit lock. Transform:
    // to change and write elsewhere (no lock, standard input allowed, a document that was not
    // read whole refused as for Edit).
    enum class Use { Read, Edit, Transform };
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

    // The whole document as Save would write it (binary for a binary document, else its XML text
    // with its own header lines); false, with why, when it has no such form.
    bool Encode(std::string& bytes, std::string& why) const;

    // An old-style document as Save writes it, into `out`; false, with why, when it has no such form.
    bool WriteOpenStep(TextOutputStream& out, std::string& why) const;

    // The exit status of a reading command that did its work: a document that was not read whole
    // gets a warning and fails, though what was read has been printed.
    int Finish(std::ostream& err) const;

    // Why the document was not read whole, naming it; empty when it was.
    std::string IncompleteMessage() const;

    plist& document() { return *document_; }
    bool fromStandardInput() const { return fromStandardInput_; }
    // The document came as JSON, and is saved as JSON.
    bool json() const { return json_; }
    // The document came as old-style (OpenStep) text, and is saved into its own bytes.
    bool openStep() const { return openStep_; }
    // The top level is one value alone, the root's one element.
    bool loneValue() const { return loneValue_; }

private:
    // Every input, a file's or standard input's, goes through here: one branch per form its
    // bytes take, in Apple's order (binary, XML, old-style text, JSON). `file` is set for a file,
    // whose bytes (input_) the library takes when it is binary or XML.
    bool Load(
        std::string_view bytes, const std::string& name, const std::string* file, Top top, std::ostream& err);
    bool LoadForm(
        std::string_view bytes, const std::string& name, const std::string* file, Top top, std::ostream& err);
    bool LoadWithLibrary(const std::string& file, std::string_view bytes, Top top, std::ostream& err);
    bool LoadBinary(std::string_view bytes, const std::string& name, Top top, std::ostream& err);
    bool LoadXml(std::string_view bytes, const std::string& name, Top top, std::ostream& err);
    // Text that is neither XML nor binary: old-style text, else JSON.
    bool LoadText(std::string_view bytes, const std::string& name, Top top, std::ostream& err);
    // Old-style text with a dict or an array at the top, straight into the document's tree.
    bool LoadOpenStep(std::string_view bytes, const std::string& name, std::ostream& err);
    bool WarnTooDeep(const std::string& name, std::ostream& err) const;
    // A tree a reader built (`lone`: its one element stands alone at the top) as the document.
    bool LoadTree(const plistDict& tree, bool lone, const std::string& name, Top top, std::ostream& err);
    bool ReadStandardInput(int fd, std::string& bytes, std::ostream& err);
    // True for a document read whole; otherwise false, after saying it is not saved.
    bool RefuseIncomplete(std::ostream& err) const;
    // After the library could not read `bytes` as a document: true when they hold a lone value at
    // the top, which is then loaded (with Top::AnyValue) or refused by name.
    bool LoadLoneValue(std::string_view bytes, const std::string& name, Top top, std::ostream& err);

    std::unique_ptr<plistfile::EditLock> lock_;
    std::unique_ptr<plist> document_;
    bool fromStandardInput_ = false;
    bool binaryInput_ = false; // standard input held a binary property list
    bool json_ = false;
    bool openStep_ = false;
    // What was read (a file's bytes, or standard input's): the document of old-style text keeps
    // it, and it is written into.
    TextBuffer input_;
    openstepformat::Layout layout_;
    // A text that old-style reading did not take, kept while its bytes are looked at as JSON.
    std::unique_ptr<plist> triedAsOpenStep_;
    std::string file_; // the file read, when not standard input
    bool fileChanged_ = false; // it kept changing while it was read
    bool loneValue_ = false;
    bool refused_ = false; // LoadLoneValue has said why
};

// The edit lock on `path`, waiting as long as `output` says and telling standard error that it
// waits; nothing, after saying so, when another program held it all that time.
std::unique_ptr<plistfile::EditLock> LockForEditing(const std::string& path, Output& output);

// The name of standard input in messages.
std::string StandardInputName();

} // namespace olv::plisttool
