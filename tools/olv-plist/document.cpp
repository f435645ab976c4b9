#include "tools/olv-plist/document.h"

#include "plist/plist.h"
#include "plist/plist_messages.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/texts.h"

#include <ostream>

namespace olv::plisttool {

CommandDocument::CommandDocument() = default;

CommandDocument::~CommandDocument() = default;

bool CommandDocument::Open(const std::string& path, Use use, std::ostream& err)
{
    if (use == Use::Edit)
        lock_ = std::make_unique<plistfile::EditLock>(path);
    document_ = std::make_unique<plist>(std::filesystem::path(path));
    if (document_->error()) {
        err << document_->errorMessage() << '\n';
        return false;
    }
    if (use == Use::Edit && document_->incomplete() != plist::Incomplete::No) {
        err << plistmessage::Format(plistmessage::kNotSavedIncomplete, { document_->incompleteMessage() })
            << '\n';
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

int CommandDocument::Finish(std::ostream& err) const
{
    if (document_->incomplete() == plist::Incomplete::No)
        return kSucceeded;
    err << plistmessage::Format(kIncompleteWarning, { document_->incompleteMessage() }) << '\n';
    return kFailed;
}

} // namespace olv::plisttool
