// The document: a tree bound to a file, its header lines, loading and saving.
#include "plist.h"

#include "base/exceptions.h"
#include "binary_conversion.h"
#include "binary_format.h"
#include "file_read.h"
#include "file_replace.h"
#include "platform/file_codes.h"
#include "plist_messages.h"
#include "plist_text.h"
#include "plist_tokenizer.h"
#include "private_files.h"
#include "text_output_stream.h"
#include "xml_encoding.h"
#include "xml_format.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sys/stat.h>

namespace olv {
namespace {

namespace fs = std::filesystem;

plist::DebugMessageHandler& DebugHandler()
{
    static plist::DebugMessageHandler handler;
    return handler;
}

std::string AbsolutePath(const fs::path& file)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

[[noreturn]] void CannotRead(const fs::path& file, const std::string& why)
{
    throw NilObjectException(plistmessage::Format(plistmessage::kCannotRead, { AbsolutePath(file), why }));
}

bool IsBlankLine(std::string_view line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

TextBuffer BufferOf(std::string_view text)
{
    TextBuffer copy;
    copy.Reserve(text.size());
    if (!text.empty())
        std::memcpy(copy.data(), text.data(), text.size());
    copy.Resize(text.size());
    return copy;
}

// The lines of `text`, whatever their ends (LF, CR LF, CR).
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

} // namespace

const std::vector<std::string>& plist::DefaultHeaders()
{
    static const std::vector<std::string> headers = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
        R"(<plist version="1.0">)",
        "<dict>",
    };
    return headers;
}

void plist::InstallDebugMessageHandler(DebugMessageHandler handler)
{
    DebugHandler() = std::move(handler);
}

plist::plist()
    : root_(std::make_unique<plistDict>())
    , headers_(DefaultHeaders())
{
    ResetRoot();
}

plist::plist(const fs::path& file, const fs::path& other)
    : root_(std::make_unique<plistDict>())
{
    Load(file, other);
}

plist::plist(const fs::path& file)
    : root_(std::make_unique<plistDict>())
{
    Load(file, {});
}

plist::~plist() = default;

void plist::RecordError(bool flag, std::string message)
{
    error_ = flag;
    errorMessage_ = std::move(message);
    if (flag && debug_) {
        if (DebugHandler())
            DebugHandler()(errorMessage_);
        else
            std::cerr << errorMessage_ << '\n';
    }
}

void plist::ResetRoot()
{
    root_->entries_.Clear(); // they live in the old store's memory
    root_->store_.reset(); // the texts of what was read before go with it
    root_->Reset("root", false, nullptr, this);
}

// ---- Loading

void plist::Begin(const fs::path& file)
{
    ResetRoot();
    headers_.clear();
    error_ = false;
    errorMessage_.clear();
    isBinary_ = false;
    unreadBinary_ = false;
    incomplete_ = Incomplete::No;
    incompleteLine_ = 0;
    org_.clear();
    savePath_ = file;
}

void plist::Load(const fs::path& file, const fs::path& other)
{
    Begin(file);
    auto present = [](const fs::path& path) {
        struct stat info { };
        if (::stat(path.c_str(), &info) == 0)
            return true;
        if (errno == ENOENT)
            return false;
        CannotRead(path, plistfile::ReasonFor(errno));
    };
    fs::path source = file;
    if (!present(file) && !other.empty())
        source = other;
    if (!present(source)) {
        RecordError(true, plistmessage::Format(plistmessage::kDoesNotExist, { AbsolutePath(file) }));
        headers_ = DefaultHeaders();
        return;
    }
    LoadFile(source);
}

plistfile::WholeFile plist::ReadSource(const fs::path& file, TextBuffer& bytes)
{
    // A save of a hard-linked file that was cut off while it copied its new text in: that text,
    // whole, is what the file holds as far as its last save went.
    const std::optional<fs::path> journal = plistfile::DeadJournal(file);
    return plistfile::ReadWholeFile(journal ? *journal : file, bytes);
}

void plist::LoadRead(const fs::path& file, TextBuffer bytes, bool changed)
{
    Begin(file);
    LoadBytes(file, std::move(bytes), changed);
}

void plist::LoadFile(const fs::path& source)
{
    TextBuffer text;
    const plistfile::WholeFile read = ReadSource(source, text);
    if (!read.read)
        CannotRead(source, read.why);
    LoadBytes(source, std::move(text), read.changed);
}

void plist::LoadBytes(const fs::path& source, TextBuffer text, bool changed)
{
    const size_t size = text.size();
    if (binaryformat::IsBinary(text.view())) {
        isBinary_ = true;
        org_ = savePath_;
        const binaryformat::ReadResult result = LoadBinary(source, std::move(text));
        if (!result.read)
            RecordError(true,
                plistmessage::Format(
                    plistmessage::kCouldNotReadBinary, { AbsolutePath(source), result.why }));
    } else {
        LoadText(std::move(text));
    }
    if (changed)
        MarkIncomplete(
            Incomplete::ChangedWhileRead, isBinary_ ? std::string_view() : root_->Store().text(), size);
}

binaryformat::ReadResult plist::LoadBinary(const fs::path& source, TextBuffer bytes)
{
    ResetRoot();
    incomplete_ = Incomplete::No;
    incompleteLine_ = 0;
    keepUnreadableText_ = false;
    headers_ = DefaultHeaders();
    // The tree's ASCII strings are views of the bytes, which the nodes keep.
    root_->Store().Adopt(std::move(bytes));
    const binaryformat::ReadResult result = binaryconversion::Read(source, root_->Store().text(), *root_);
    if (!result.read) {
        // What was (not) read of a binary file never replaces it.
        unreadBinary_ = true;
        ResetRoot();
        return result;
    }
    if (root_->isArray())
        headers_.back() = "<array>";
    if (result.tooDeep)
        MarkIncomplete(Incomplete::TooDeep, {}, 0);
    return result;
}

binaryformat::ReadResult plist::LoadFromBinary(std::string_view bytes)
{
    TextBuffer copy;
    copy.Reserve(bytes.size());
    if (!bytes.empty())
        std::memcpy(copy.data(), bytes.data(), bytes.size());
    copy.Resize(bytes.size());
    return LoadBinary(savePath_, std::move(copy));
}

void plist::MarkIncomplete(Incomplete why, std::string_view text, size_t offset)
{
    if (incomplete_ != Incomplete::No)
        return; // the first fault met is the one told
    incomplete_ = why;
    incompleteLine_ = text.empty() ? 0 : PlistTokenizer::LineAt(text, offset);
}

std::string plist::incompleteMessage() const
{
    return IncompleteMessage(AbsolutePath(isBinary_ ? org_ : savePath_));
}

std::string plist::IncompleteMessage(const std::string& file) const
{
    const std::string line = std::to_string(incompleteLine_);
    switch (incomplete_) {
    case Incomplete::SecondTopLevelValue:
        return plistmessage::Format(plistmessage::kSecondTopLevelValue, { file, line });
    case Incomplete::KeyWithoutValue:
        return plistmessage::Format(plistmessage::kKeyWithoutValue, { file, line });
    case Incomplete::MarkupInValue:
        return plistmessage::Format(plistmessage::kMarkupInValue, { file, line });
    case Incomplete::EndsEarly:
        return plistmessage::Format(plistmessage::kEndsEarly, { file, line });
    case Incomplete::TooDeep:
        if (incompleteLine_ == 0)
            return plistmessage::Format(
                plistmessage::kTooDeepBinary, { file, std::to_string(plistDict::kMaxDepth) });
        return plistmessage::Format(
            plistmessage::kTooDeep, { file, line, std::to_string(plistDict::kMaxDepth) });
    case Incomplete::ChangedWhileRead:
        if (incompleteLine_ == 0)
            return plistmessage::Format(plistmessage::kChangedWhileReadBinary, { file });
        return plistmessage::Format(plistmessage::kChangedWhileRead, { file, line });
    case Incomplete::No:
        break;
    }
    return {};
}

void plist::LoadFromText(std::string_view text)
{
    LoadText(BufferOf(text));
}

void plist::LoadText(TextBuffer owned)
{
    ResetRoot();
    // The reader takes UTF-8; a text in another encoding is read in UTF-8, and saved so.
    const xmlencoding::Encoding encoding = xmlencoding::Detect(owned.view());
    const bool transcoded = encoding != xmlencoding::Encoding::Utf8;
    if (transcoded) {
        std::string utf8;
        std::string why;
        if (!xmlencoding::ToUtf8(owned.view(), encoding, utf8, why)) {
            RecordError(true, plistmessage::Format(plistmessage::kNotAPlistFile));
            keepUnreadableText_ = true;
            headers_ = DefaultHeaders();
            return;
        }
        owned = BufferOf(utf8);
    }
    // The tree's unchanged texts are views of this text, which the nodes keep.
    root_->Store().Adopt(std::move(owned));
    const std::string_view text = root_->store_->text();
    headers_.clear();
    keepUnreadableText_ = false;
    incomplete_ = Incomplete::No;
    incompleteLine_ = 0;

    // The top-level dict (or array) is the first element inside "<plist>" (or the first element
    // at all).
    PlistTokenizer tokens(text);
    bool sawPlist = false;
    const PlistTokenizer::Token token = xmlformat::TopLevelElement(tokens, sawPlist);
    const bool isArray
        = token.kind != PlistTokenizer::Kind::End && plisttext::EqualsIgnoringCase(token.name, "array");
    if (token.kind == PlistTokenizer::Kind::End
        || (!isArray && !plisttext::EqualsIgnoringCase(token.name, "dict"))) {
        // Saving writes a well-formed document rather than these bytes with a dict appended;
        // the bytes themselves are kept in a file beside it.
        RecordError(true, plistmessage::Format(plistmessage::kNotAPlistFile));
        keepUnreadableText_ = true;
        headers_ = DefaultHeaders();
        return;
    }

    // Every line before the dict's tag, as it stands; indentation before the tag is dropped.
    headers_ = SplitLines(text.substr(0, token.offset));
    if (IsBlankLine(headers_.back()))
        headers_.pop_back();
    else
        headers_.back().erase(headers_.back().find_last_not_of(" \t") + 1);
    if (transcoded)
        headers_.front() = xmlencoding::DeclaringUtf8(headers_.front());
    if (!sawPlist)
        headers_.emplace_back(R"(<plist version="1.0">)");
    headers_.emplace_back(isArray ? "<array>" : "<dict>");

    if (token.kind != PlistTokenizer::Kind::StartTag) {
        root_->Clear(isArray);
        return;
    }
    const plistDict::ReadEnd end = root_->LoadWhole(tokens, "root", isArray, nullptr, this);
    using End = plistDict::ReadEnd::Kind;
    switch (end.kind) {
    case End::Whole:
        break;
    case End::EndedEarly:
        MarkIncomplete(Incomplete::EndsEarly, text, end.offset);
        break;
    case End::TooDeep:
        MarkIncomplete(Incomplete::TooDeep, text, end.offset);
        break;
    case End::SecondTopLevelValue:
        MarkIncomplete(Incomplete::SecondTopLevelValue, text, end.offset);
        break;
    case End::KeyWithoutValue:
        MarkIncomplete(Incomplete::KeyWithoutValue, text, end.offset);
        break;
    case End::MarkupInValue:
        MarkIncomplete(Incomplete::MarkupInValue, text, end.offset);
        break;
    }
}

void plist::RequireDictRoot()
{
    if (!root_->isArray())
        return;
    ResetRoot();
    headers_ = DefaultHeaders();
    incomplete_ = Incomplete::No;
    incompleteLine_ = 0;
    RecordError(true, plistmessage::Format(plistmessage::kNotAPlistFile));
    if (isBinary_)
        unreadBinary_ = true;
    else
        keepUnreadableText_ = true;
}

// ---- Saving

void plist::WriteTo(TextOutputStream& stream) const
{
    for (const std::string& line : headers_)
        stream.WriteLine(line);
    root_->Write(stream, 1);
    stream.WriteLine(root_->isArray() ? "</array>" : "</dict>");
    stream.WriteLine("</plist>");
}

std::string plist::ToText() const
{
    std::string text;
    {
        TextOutputStream stream(text);
        WriteTo(stream);
    }
    return text;
}

void plist::Save(bool cleanup)
{
    SaveDocument(cleanup, false);
}
void plist::Save()
{
    SaveDocument(false, false);
}
void plist::SaveAsInvisible(const fs::path& /*file*/, bool cleanup)
{
    SaveDocument(cleanup, true);
}
void plist::SaveAsInvisible(const fs::path& file)
{
    SaveAsInvisible(file, false);
}

fs::path plist::UnreadableCopyPath(const fs::path& file)
{
    return fs::path(file.string() + ".unreadable");
}

void plist::SaveDocument(bool cleanup, bool invisible)
{
    errorDetail_.clear();
    if (incomplete_ != Incomplete::No) {
        RecordError(true, plistmessage::Format(plistmessage::kNotSavedIncomplete, { incompleteMessage() }));
        return;
    }
    if (unreadBinary_) {
        // What was (not) read of a binary file never replaces it.
        RecordError(true, plistmessage::Format(plistmessage::kNotSavedUnread, { AbsolutePath(org_) }));
        return;
    }
    if (keepUnreadableText_ && !isBinary_) {
        std::error_code ec;
        if (fs::is_regular_file(savePath_, ec)
            && !fs::copy_file(
                savePath_, UnreadableCopyPath(savePath_), fs::copy_options::overwrite_existing, ec)) {
            errorDetail_ = AbsolutePath(UnreadableCopyPath(savePath_)) + ": " + ec.message();
            RecordError(true, plistmessage::Format(plistmessage::kCouldNotOpenForSaving));
            return;
        }
        keepUnreadableText_ = false;
    }
    if (!WriteFile())
        return;
    if (invisible)
        platform::SetInvisible(savePath_, true);
    if (cleanup)
        Cleanup();
}

bool plist::WriteFile()
{
    if (savePath_.empty()) {
        RecordError(true, plistmessage::Format(plistmessage::kCouldNotOpenForSaving));
        return false;
    }
    std::string why;
    bool written = false;
    if (isBinary_) {
        std::string bytes;
        if (!binaryconversion::Write(org_, *root_, bytes, why)) {
            RecordError(
                true, plistmessage::Format(plistmessage::kCouldNotWriteBinary, { AbsolutePath(org_), why }));
            return false;
        }
        written = plistfile::ReplaceWithBytes(org_, bytes, &why);
    } else {
        written = plistfile::ReplaceFile(
            savePath_,
            [this](TextOutputStream& stream) {
                WriteTo(stream);
                return stream.ok();
            },
            &why);
    }
    if (!written) {
        errorDetail_ = AbsolutePath(savePath_) + ": " + why;
        RecordError(true, plistmessage::Format(plistmessage::kCouldNotOpenForSaving));
    }
    return written;
}

void plist::Cleanup() { }

} // namespace olv
