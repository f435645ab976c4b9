#include "tools/olv-plist/edited_file.h"

#include "olvander/plist/plist.h"
#include "plist/plist_messages.h"
#include "tools/olv-plist/texts.h"

#include <filesystem>

namespace olv::plisttool {

EditedFile::EditedFile() = default;

EditedFile::~EditedFile() = default;

EditedFile::Opened EditedFile::Open(const std::string& path)
{
    path_ = path;
    if (!lock_)
        lock_ = std::make_unique<plistfile::EditLock>(path);
    if (lock_->gaveUp()) {
        // Another program kept editing it: reading now could lose its change or ours.
        why_ = plistmessage::Format(
            kGaveUpOnLock, { path, std::to_string(plistfile::kDefaultLockWait.count()) });
        return Opened::NotAPropertyList;
    }
    return Reload();
}

EditedFile::Opened EditedFile::Reload()
{
    why_.clear();
    std::error_code error;
    const bool exists = std::filesystem::exists(path_, error);
    auto loaded = std::make_unique<plist>(std::filesystem::path(path_));
    if (exists && loaded->error()) {
        why_ = path_ + ": " + loaded->errorMessage();
        return Opened::NotAPropertyList;
    }
    if (loaded->incomplete() != plist::Incomplete::No) {
        why_ = plistmessage::Format(plistmessage::kNotSavedIncomplete, { loaded->incompleteMessage() });
        return Opened::NotAPropertyList;
    }
    document_ = std::move(loaded);
    return exists ? Opened::Read : Opened::Missing;
}

bool EditedFile::Save(std::string& why)
{
    // A document made from a missing file carries its "does not exist" until something clears it.
    document_->root().SetError(false, {});
    document_->Save(true);
    if (!document_->error())
        return true;
    why = document_->errorMessage();
    if (!document_->errorDetail().empty())
        why += ": " + document_->errorDetail();
    return false;
}

} // namespace olv::plisttool
