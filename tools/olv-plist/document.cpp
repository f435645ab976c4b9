#include "tools/olv-plist/document.h"

#include "plist/binary_format.h"
#include "plist/file_read.h"
#include "plist/plist.h"
#include "plist/plist_messages.h"
#include "plist/xml_format.h"
#include "tools/olv-plist/any_value.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/texts.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace olv::plisttool {

std::string StandardInputName()
{
    return Localized(kStandardInput);
}

CommandDocument::CommandDocument() = default;

CommandDocument::~CommandDocument() = default;

bool CommandDocument::Open(const std::string& path, Use use, Output& output, Top top)
{
    std::ostream& err = output.err;
    if (path == "-") {
        if (use == Use::Edit) {
            err << Localized(kCannotEditStandardInput) << '\n';
            return false;
        }
        return LoadStandardInput(output.in, err, top);
    }
    if (use == Use::Edit)
        lock_ = std::make_unique<plistfile::EditLock>(path);
    document_ = std::make_unique<plist>(std::filesystem::path(path));
    if (document_->error()) {
        // The library reads documents with a dict or an array at the top; plutil reads any value.
        std::string bytes;
        if (plistfile::ReadWholeFile(path, bytes).read && LoadLoneValue(bytes, path, top, err))
            return true;
        if (!refused_) {
            // The library's other messages name the file; this one would stand alone.
            const std::string message = document_->errorMessage();
            err << (message == Localized(plistmessage::kNotAPlistFile) ? path + ": " + message : message)
                << '\n';
        }
        return false;
    }
    if (use == Use::Edit && document_->incomplete() != plist::Incomplete::No) {
        err << plistmessage::Format(plistmessage::kNotSavedIncomplete, { document_->incompleteMessage() })
            << '\n';
        return false;
    }
    return true;
}

bool CommandDocument::LoadLoneValue(
    std::string_view bytes, const std::string& name, Top top, std::ostream& err)
{
    plistDict tree;
    bool lone = false;
    std::string why;
    if (!ReadAnyTopLevel(bytes, tree, lone, why) || !lone)
        return false;
    if (top == Top::Container) {
        err << plistmessage::Format(kLoneValueRefused, { name, tree.EntryAt(0).type() }) << '\n';
        refused_ = true;
        return false;
    }
    document_ = std::make_unique<plist>();
    document_->LoadFromText(xmlformat::Write(tree));
    loneValue_ = !document_->error();
    return loneValue_;
}

bool CommandDocument::LoadStandardInput(int fd, std::ostream& err, Top top)
{
    fromStandardInput_ = true;
    document_ = std::make_unique<plist>();
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err << plistmessage::Format(
                plistmessage::kCannotRead, { StandardInputName(), std::strerror(errno) })
                << '\n';
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (binaryformat::IsBinary(bytes)) {
        // The same path a binary file takes: straight into the document's tree.
        const binaryformat::ReadResult read = document_->LoadFromBinary(bytes);
        if (!read.read) {
            if (LoadLoneValue(bytes, StandardInputName(), top, err))
                return true;
            if (refused_)
                return false;
            err << plistmessage::Format(plistmessage::kCouldNotReadBinary, { StandardInputName(), read.why })
                << '\n';
            return false;
        }
        if (read.tooDeep) {
            err << plistmessage::Format(kIncompleteWarning,
                { plistmessage::Format(plistmessage::kTooDeepBinary,
                    { StandardInputName(), std::to_string(plistDict::kMaxDepth) }) })
                << '\n';
            return false;
        }
    } else {
        document_->LoadFromText(bytes);
    }
    if (document_->error()) {
        const std::string message = document_->errorMessage();
        if (LoadLoneValue(bytes, StandardInputName(), top, err))
            return true;
        if (!refused_)
            err << StandardInputName() << ": " << message << '\n';
        return false;
    }
    return true;
}

bool CommandDocument::Save(std::ostream& err)
{
    document_->Save(true);
    if (!document_->error())
        return true;
    err << document_->errorMessage();
    if (!document_->errorDetail().empty())
        err << ": " << document_->errorDetail();
    err << '\n';
    return false;
}

std::string CommandDocument::IncompleteMessage() const
{
    if (!fromStandardInput_)
        return document_->incompleteMessage();
    const std::string name = StandardInputName();
    const std::string line = std::to_string(document_->incompleteLine());
    switch (document_->incomplete()) {
    case plist::Incomplete::EndsEarly:
        return plistmessage::Format(plistmessage::kEndsEarly, { name, line });
    case plist::Incomplete::TooDeep:
        return plistmessage::Format(
            plistmessage::kTooDeep, { name, line, std::to_string(plistDict::kMaxDepth) });
    case plist::Incomplete::ChangedWhileRead:
        return plistmessage::Format(plistmessage::kChangedWhileRead, { name, line });
    case plist::Incomplete::No:
        break;
    }
    return {};
}

int CommandDocument::Finish(std::ostream& err) const
{
    if (document_->incomplete() == plist::Incomplete::No)
        return kSucceeded;
    err << plistmessage::Format(kIncompleteWarning, { IncompleteMessage() }) << '\n';
    return kFailed;
}

} // namespace olv::plisttool
