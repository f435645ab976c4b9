// The document: a tree bound to a file, its header lines, loading and saving.
#include "plist.h"

#include "base/exceptions.h"
#include "file_replace.h"
#include "platform/file_codes.h"
#include "platform/shell.h"
#include "plist_messages.h"
#include "plist_text.h"
#include "plist_tokenizer.h"
#include "text_output_stream.h"

#include <iostream>

namespace olv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBinaryMagic = "bplist";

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

// The tool reads its arguments, so the path must not look like an option: an absolute path
// never begins with "-", and the quotes keep the shell from reading anything in it.
std::string PlutilCommand(std::string_view format, const fs::path& file)
{
    return "plutil -convert " + std::string(format) + " " + platform::ShellQuote(AbsolutePath(file));
}

bool IsBlankLine(std::string_view line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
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
    root_->Reset("root", false, nullptr, this);
}

// ---- Loading

void plist::Load(const fs::path& file, const fs::path& other)
{
    ResetRoot();
    headers_.clear();
    error_ = false;
    errorMessage_.clear();
    isBinary_ = false;
    unreadBinary_ = false;
    org_.clear();
    savePath_ = file;

    auto present = [](const fs::path& path) {
        std::error_code ec;
        fs::file_status status = fs::status(path, ec);
        if (status.type() == fs::file_type::not_found)
            return false;
        if (ec)
            throw NilObjectException(path.string());
        return true;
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

void plist::LoadFile(const fs::path& source)
{
    std::string text;
    if (!plistfile::ReadWholeFile(source, text))
        throw NilObjectException(source.string());
    if (text.compare(0, kBinaryMagic.size(), kBinaryMagic) == 0) {
        // Read through an XML copy beside the document, converted in place.
        isBinary_ = true;
        org_ = savePath_;
        savePath_ = fs::path(savePath_.string() + " temp");
        std::error_code ec;
        fs::remove(savePath_, ec);
        bool converted = fs::copy_file(source, savePath_, ec) && !ec;
        if (converted) {
            platform::RunShell(PlutilCommand("xml1", savePath_));
            converted = plistfile::ReadWholeFile(savePath_, text)
                && text.compare(0, kBinaryMagic.size(), kBinaryMagic) != 0;
        }
        if (!converted) {
            unreadBinary_ = true;
            RecordError(true, plistmessage::Format(plistmessage::kCouldNotConvert, { AbsolutePath(source) }));
            headers_ = DefaultHeaders();
            return;
        }
    }
    LoadFromText(text);
}

void plist::LoadFromText(std::string_view text)
{
    ResetRoot();
    headers_.clear();
    keepUnreadableText_ = false;

    // The top-level dict is the first element inside "<plist>" (or the first element at all).
    PlistTokenizer tokens(text);
    PlistTokenizer::Token token;
    bool sawPlist = false;
    for (;;) {
        token = tokens.NextTag();
        if (token.kind == PlistTokenizer::Kind::End)
            break;
        if (token.kind == PlistTokenizer::Kind::EndTag)
            continue;
        if (!sawPlist && token.kind == PlistTokenizer::Kind::StartTag
            && plisttext::EqualsIgnoringCase(token.name, "plist")) {
            sawPlist = true;
            continue;
        }
        break;
    }
    if (token.kind == PlistTokenizer::Kind::End || !plisttext::EqualsIgnoringCase(token.name, "dict")) {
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
    if (!sawPlist)
        headers_.emplace_back(R"(<plist version="1.0">)");
    headers_.emplace_back("<dict>");

    if (token.kind == PlistTokenizer::Kind::StartTag)
        root_->Load(&tokens, "root", false, nullptr, this, true);
}

// ---- Saving

void plist::WriteTo(TextOutputStream& stream) const
{
    for (const std::string& line : headers_)
        stream.WriteLine(line);
    root_->Write(stream, 1);
    stream.WriteLine("</dict>");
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
    if (keepUnreadableText_ && !isBinary_) {
        std::error_code ec;
        if (fs::is_regular_file(savePath_, ec)
            && !fs::copy_file(savePath_, UnreadableCopyPath(savePath_), fs::copy_options::overwrite_existing, ec)) {
            RecordError(true, plistmessage::Format(plistmessage::kCouldNotOpenForSaving));
            return;
        }
        keepUnreadableText_ = false;
    }
    bool written = !savePath_.empty() && plistfile::ReplaceFile(savePath_, [this](TextOutputStream& stream) {
        WriteTo(stream);
        return stream.ok();
    });
    if (!written) {
        RecordError(true, plistmessage::Format(plistmessage::kCouldNotOpenForSaving));
        return;
    }
    if (invisible)
        platform::SetInvisible(savePath_, true);
    if (isBinary_ && ConvertBack() && invisible)
        platform::SetInvisible(org_, true);
    if (cleanup)
        Cleanup();
}

bool plist::ConvertBack()
{
    platform::RunShell(PlutilCommand("binary1", savePath_));
    // The document's own file is replaced only by a converted copy of a document that was read.
    if (unreadBinary_ || !plistfile::BeginsWith(savePath_, kBinaryMagic)
        || !plistfile::ReplaceWithCopy(savePath_, org_)) {
        RecordError(true, plistmessage::Format(plistmessage::kCouldNotConvert, { AbsolutePath(savePath_) }));
        return false;
    }
    return true;
}

void plist::Cleanup()
{
    if (!isBinary_)
        return;
    std::error_code ec;
    fs::remove(savePath_, ec);
}

} // namespace olv
