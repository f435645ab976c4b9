#include "tools/olv-plist/edited_file.h"

#include "olvander/plist/plist.h"
#include "plist/file_replace.h"
#include "plist/openstep_writer.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/input_format.h"
#include "tools/olv-plist/texts.h"

#include <filesystem>

namespace olv::plisttool {

LoadedFile LoadFile(const std::string& path, openstepformat::Layout& layout)
{
    LoadedFile loaded;
    TextBuffer bytes;
    const plistfile::WholeFile read = plist::ReadSource(path, bytes);
    if (!read.read) {
        // The library says why it cannot be read, or raises as its loading does.
        loaded.document = std::make_unique<plist>(std::filesystem::path(path));
        return loaded;
    }
    loaded.document = std::make_unique<plist>();
    const std::string_view text = bytes.view();
    if (text.empty() || SniffFormat(text) != InputFormat::Text) {
        loaded.document->LoadRead(path, std::move(bytes), read.changed);
        return loaded;
    }
    const bool looksOpenStep = openstepformat::LooksLikeOpenStep(text);
    layout = {};
    const openstepformat::ReadResult openStep = loaded.document->LoadFromOpenStep(std::move(bytes), layout);
    if (openStep.read && !openStep.tooDeep) {
        loaded.openStep = true;
        return loaded;
    }
    std::string message = Localized(plistmessage::kNotAPlistFile);
    if (openStep.tooDeep)
        message = plistmessage::Format(plistmessage::kNotSavedIncomplete,
            { plistmessage::Format(
                plistmessage::kTooDeepBinary, { path, std::to_string(plistDict::kMaxDepth) }) });
    else if (looksOpenStep && !openStep.why.empty())
        message += " (as old-style text, " + openStep.why + ")";
    loaded.document->root().SetError(true, message);
    return loaded;
}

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
    openstepformat::Layout layout;
    LoadedFile file = exists ? LoadFile(path_, layout)
                             : LoadedFile { std::make_unique<plist>(std::filesystem::path(path_)) };
    std::unique_ptr<plist>& loaded = file.document;
    if (exists && loaded->error()) {
        why_ = path_ + ": " + loaded->errorMessage();
        return Opened::NotAPropertyList;
    }
    if (loaded->incomplete() != plist::Incomplete::No) {
        why_ = plistmessage::Format(plistmessage::kNotSavedIncomplete, { loaded->incompleteMessage() });
        return Opened::NotAPropertyList;
    }
    document_ = std::move(loaded);
    openStep_ = file.openStep;
    layout_ = std::move(layout);
    readText_ = openStep_ ? document_->keptText().data() : nullptr;
    readSize_ = openStep_ ? document_->keptText().size() : 0;
    return exists ? Opened::Read : Opened::Missing;
}

bool EditedFile::Save(std::string& why)
{
    if (openStep_) {
        // A new top level (PlistBuddy's Clear) is a new XML text: none of the file to write into.
        const std::string_view kept = document_->keptText();
        const bool anew
            = kept.data() != readText_ || kept.size() != readSize_ || SniffFormat(kept) != InputFormat::Text;
        std::string writeWhy;
        const bool saved = plistfile::ReplaceFile(
            path_,
            [&](TextOutputStream& out) {
                if (!anew)
                    return openstepformat::Splice(
                        document_->root(), document_->keptText(), layout_, out, writeWhy);
                std::string text;
                if (!openstepformat::Write(document_->root(), text, writeWhy))
                    return false;
                out.Write(text);
                return true;
            },
            &why);
        if (!writeWhy.empty())
            why = writeWhy;
        return saved;
    }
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
