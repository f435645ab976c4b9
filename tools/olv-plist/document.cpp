#include "tools/olv-plist/document.h"

#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist.h"
#include "plist/file_read.h"
#include "plist/file_replace.h"
#include "plist/openstep_writer.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "plist/xml_format.h"
#include "tools/olv-plist/any_value.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/input_format.h"
#include "tools/olv-plist/json_reader.h"
#include "tools/olv-plist/json_writer.h"
#include "tools/olv-plist/text_input.h"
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

std::unique_ptr<plistfile::EditLock> LockForEditing(const std::string& path, Output& output)
{
    std::ostream& err = output.err;
    auto lock = std::make_unique<plistfile::EditLock>(
        path, output.lockWait, [&] { err << plistmessage::Format(kWaitingForLock, { path }) << std::endl; });
    if (!lock->gaveUp())
        return lock;
    err << plistmessage::Format(kGaveUpOnLock, { path, std::to_string(output.lockWait.count()) }) << '\n';
    return nullptr;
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
        fromStandardInput_ = true;
        std::string bytes;
        if (!ReadStandardInput(output.in, bytes, err))
            return false;
        input_.Reserve(bytes.size());
        std::copy(bytes.begin(), bytes.end(), input_.data());
        input_.Resize(bytes.size());
        std::string().swap(bytes);
        if (!Load(input_.view(), StandardInputName(), nullptr, top, err))
            return false;
        return use == Use::Read || RefuseIncomplete(err);
    }
    if (use == Use::Edit && !(lock_ = LockForEditing(path, output)))
        return false;
    file_ = path;
    // Read once, as the library reads it: binary and XML bytes are handed over to it, and
    // old-style text is kept by its document.
    const plistfile::WholeFile read = plist::ReadSource(path, input_);
    // A file that cannot be read goes to the library, whose messages say why.
    if (!read.read) {
        if (!LoadWithLibrary(path, {}, top, err))
            return false;
    } else {
        fileChanged_ = read.changed;
        if (!Load(input_.view(), path, &path, top, err))
            return false;
    }
    return use == Use::Read || RefuseIncomplete(err);
}

bool CommandDocument::Load(
    std::string_view bytes, const std::string& name, const std::string* file, Top top, std::ostream& err)
{
    const bool loaded = LoadForm(bytes, name, file, top, err);
    // Only old-style text is written back into what was read, and its document keeps it.
    if (!openStep_ && !triedAsOpenStep_)
        input_ = TextBuffer();
    return loaded;
}

bool CommandDocument::LoadForm(
    std::string_view bytes, const std::string& name, const std::string* file, Top top, std::ostream& err)
{
    switch (SniffFormat(bytes)) {
    case InputFormat::Binary:
        return file ? LoadWithLibrary(*file, bytes, top, err) : LoadBinary(bytes, name, top, err);
    case InputFormat::Xml:
        return file ? LoadWithLibrary(*file, bytes, top, err) : LoadXml(bytes, name, top, err);
    case InputFormat::Text:
        return LoadText(bytes, name, top, err);
    }
    return false;
}

bool CommandDocument::LoadWithLibrary(
    const std::string& file, std::string_view bytes, Top top, std::ostream& err)
{
    if (bytes.empty()) {
        document_ = std::make_unique<plist>(std::filesystem::path(file));
    } else {
        // `bytes` are input_, which the document takes.
        document_ = std::make_unique<plist>();
        document_->LoadRead(file, std::move(input_), fileChanged_);
    }
    if (!document_->error())
        return true;
    // The library reads documents with a dict or an array at the top; plutil reads any value.
    // What it could not read it may have let go of: the bytes are read again, on this rare path.
    std::string again;
    if (!bytes.empty() && plistfile::ReadWholeFile(file, again).read && LoadLoneValue(again, file, top, err))
        return true;
    if (!refused_) {
        // The library's other messages name the file; this one would stand alone.
        const std::string message = document_->errorMessage();
        err << (message == Localized(plistmessage::kNotAPlistFile) ? file + ": " + message : message) << '\n';
    }
    return false;
}

bool CommandDocument::LoadTree(
    const plistDict& tree, bool lone, const std::string& name, Top top, std::ostream& err)
{
    if (lone && top == Top::Container) {
        err << plistmessage::Format(kLoneValueRefused, { name, std::string(tree.EntryAt(0).type()) }) << '\n';
        refused_ = true;
        return false;
    }
    document_ = std::make_unique<plist>();
    document_->LoadFromText(xmlformat::Write(tree));
    loneValue_ = lone && !document_->error();
    return !document_->error();
}

bool CommandDocument::LoadOpenStep(std::string_view bytes, const std::string& name, std::ostream& err)
{
    if (bytes.empty() || bytes.data() != input_.data())
        return false; // no byte at all is no property list
    auto document = std::make_unique<plist>();
    const openstepformat::ReadResult read = document->LoadFromOpenStep(std::move(input_), layout_);
    if (!read.read) {
        triedAsOpenStep_ = std::move(document); // `bytes` are its
        return false;
    }
    document_ = std::move(document);
    openStep_ = true;
    return !read.tooDeep || WarnTooDeep(name, err);
}

bool CommandDocument::WarnTooDeep(const std::string& name, std::ostream& err) const
{
    err << plistmessage::Format(kIncompleteWarning,
        { plistmessage::Format(
            plistmessage::kTooDeepBinary, { name, std::to_string(plistDict::kMaxDepth) }) })
        << '\n';
    return false;
}

bool CommandDocument::LoadText(std::string_view bytes, const std::string& name, Top top, std::ostream& err)
{
    if (LoadOpenStep(bytes, name, err))
        return true;
    if (document_)
        return false;
    plistDict tree;
    const TextRead read = ReadText(bytes, tree);
    if (!read.read) {
        err << name << ": " << Localized(plistmessage::kNotAPlistFile);
        if (!read.why.empty())
            err << " (" << read.why << ")";
        err << '\n';
        return false;
    }
    json_ = read.form == TextRead::Form::Json;
    if (!LoadTree(tree, read.lone, name, top, err))
        return false;
    return !read.tooDeep || WarnTooDeep(name, err);
}

bool CommandDocument::RefuseIncomplete(std::ostream& err) const
{
    if (document_->incomplete() == plist::Incomplete::No)
        return true;
    err << plistmessage::Format(plistmessage::kNotSavedIncomplete, { IncompleteMessage() }) << '\n';
    return false;
}

bool CommandDocument::LoadLoneValue(
    std::string_view bytes, const std::string& name, Top top, std::ostream& err)
{
    plistDict tree;
    bool lone = false;
    std::string why;
    if (!ReadAnyTopLevel(bytes, tree, lone, why) || !lone)
        return false;
    return LoadTree(tree, lone, name, top, err);
}

bool CommandDocument::ReadStandardInput(int fd, std::string& bytes, std::ostream& err)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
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
}

bool CommandDocument::LoadBinary(std::string_view bytes, const std::string& name, Top top, std::ostream& err)
{
    binaryInput_ = true;
    // Straight into the document's tree, as a binary file is read.
    document_ = std::make_unique<plist>();
    binaryformat::ReadResult read = document_->LoadFromBinary(bytes);
    if (!read.read) {
        // The document holds a dict or an array; plutil reads any value at the top.
        plistDict root;
        read = binaryformat::Read(bytes, root, binaryformat::TopLevel::AnyValue);
        if (!read.read) {
            err << plistmessage::Format(plistmessage::kCouldNotReadBinary, { name, read.why }) << '\n';
            return false;
        }
        if (!LoadTree(root, read.loneValue, name, top, err))
            return false;
    }
    return !read.tooDeep || WarnTooDeep(name, err);
}

bool CommandDocument::LoadXml(std::string_view bytes, const std::string& name, Top top, std::ostream& err)
{
    document_ = std::make_unique<plist>();
    document_->LoadFromText(bytes);
    if (!document_->error())
        return true;
    const std::string message = document_->errorMessage();
    if (LoadLoneValue(bytes, name, top, err))
        return true;
    if (!refused_)
        err << name << ": " << message << '\n';
    return false;
}

bool CommandDocument::Save(std::ostream& err)
{
    if (openStep_) {
        // Written into the file as it is made, never whole in memory.
        std::string why;
        std::string spliceWhy;
        if (!plistfile::ReplaceFile(
                file_, [&](TextOutputStream& stream) { return WriteOpenStep(stream, spliceWhy); }, &why)) {
            err << plistmessage::Format(kCouldNotWrite, { file_, spliceWhy.empty() ? why : spliceWhy })
                << '\n';
            return false;
        }
        return true;
    }
    if (json_) {
        // The library saves XML and binary; a JSON document is written as JSON again.
        std::string bytes;
        std::string why;
        if (!Encode(bytes, why) || !plistfile::ReplaceWithBytes(file_, bytes, &why)) {
            err << plistmessage::Format(kCouldNotWrite, { file_, why }) << '\n';
            return false;
        }
        return true;
    }
    document_->Save(true);
    if (!document_->error())
        return true;
    err << document_->errorMessage();
    if (!document_->errorDetail().empty())
        err << ": " << document_->errorDetail();
    err << '\n';
    return false;
}

bool CommandDocument::WriteOpenStep(TextOutputStream& out, std::string& why) const
{
    return openstepformat::Splice(document_->root(), document_->keptText(), layout_, out, why);
}

bool CommandDocument::Encode(std::string& bytes, std::string& why) const
{
    if (openStep_)
        return openstepformat::Splice(document_->root(), document_->keptText(), layout_, bytes, why);
    if (json_) {
        if (!WritePlainJson(document_->root(), false, bytes, why))
            return false;
        bytes += '\n';
        return true;
    }
    if (document_->isBinary() || binaryInput_)
        return binaryformat::Write(document_->root(), bytes, why);
    bytes = document_->ToText();
    return true;
}

std::string CommandDocument::IncompleteMessage() const
{
    return fromStandardInput_ ? document_->IncompleteMessage(StandardInputName())
                              : document_->incompleteMessage();
}

int CommandDocument::Finish(std::ostream& err) const
{
    if (document_->incomplete() == plist::Incomplete::No)
        return kSucceeded;
    err << plistmessage::Format(kIncompleteWarning, { IncompleteMessage() }) << '\n';
    return kFailed;
}

} // namespace olv::plisttool
