// The document a command works on.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace olv {
class plist;
}

namespace olv::plisttool {

// A binary document's temporary XML copy goes with this object, whatever the command did.
class CommandDocument {
public:
    CommandDocument();
    ~CommandDocument();
    CommandDocument(const CommandDocument&) = delete;
    CommandDocument& operator=(const CommandDocument&) = delete;

    // Loads `path`; false, after printing the library's message, when the file is missing or
    // holds no property list.
    bool Open(const std::string& path, std::ostream& err);

    plist& document() { return *document_; }

private:
    std::unique_ptr<plist> document_;
};

} // namespace olv::plisttool
