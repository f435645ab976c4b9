// The commands that check and convert documents: lint, convert, print.
#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist.h"
#include "plist/file_lock.h"
#include "plist/file_read.h"
#include "plist/file_replace.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "plist/xml_format.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/convert.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/lint.h"
#include "tools/olv-plist/literal_writer.h"
#include "tools/olv-plist/output_target.h"
#include "tools/olv-plist/print_format.h"
#include "tools/olv-plist/texts.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace olv::plisttool {
namespace {

bool ReadAll(const std::string& file, Output& output, std::string& bytes, std::string& why)
{
    if (file != "-") {
        const plistfile::WholeFile read = plistfile::ReadWholeFile(file, bytes);
        why = read.why;
        return read.read;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(output.in, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

int ConvertDocument(
    const std::string& file, Format format, bool pretty, const std::string* outPath, Output& output)
{
    const std::string target = outPath ? *outPath : file;
    const bool inPlace = StreamOf(target) < 0 && file != "-" && SameFile(file, target);
    CommandDocument opened;
    if (!opened.Open(file, inPlace ? CommandDocument::Use::Edit : CommandDocument::Use::Read, output,
            CommandDocument::Top::AnyValue))
        return kFailed;
    if (opened.document().incomplete() != plist::Incomplete::No) {
        // The converted file would pass what was read for the whole document.
        output.err << plistmessage::Format(kNotConvertedIncomplete, { opened.IncompleteMessage() }) << '\n';
        return kFailed;
    }
    std::string why;
    const plistDict& root = opened.document().root();
    if ((format == Format::Xml || format == Format::Binary) && !opened.loneValue()) {
        // XML is written as it is made, so its text is never held whole; binary is made in one
        // buffer and written from it.
        TextBuffer binary;
        if (!NullsFit(root, format, why)
            || (format == Format::Binary && !binaryformat::Write(root, binary, why))) {
            output.err << plistmessage::Format(
                kCouldNotConvert, { file == "-" ? StandardInputName() : file, why })
                       << '\n';
            return kFailed;
        }
        const auto write = [&](TextOutputStream& stream) {
            if (format == Format::Xml)
                return xmlformat::Write(root, xmlformat::kNewDocumentHead, stream);
            stream.Write(binary.view());
            return stream.ok();
        };
        return WriteResult(target, write, inPlace, output) ? kSucceeded : kFailed;
    }
    std::string bytes;
    // Old-style text to old-style text keeps its bytes.
    const bool encoded = format == Format::OpenStep && opened.openStep() ? opened.Encode(bytes, why)
        : opened.loneValue() ? EncodeEntry(root, 0, format, pretty, bytes, why)
                             : EncodeTree(root, format, pretty, bytes, why);
    if (!encoded) {
        output.err << plistmessage::Format(
            kCouldNotConvert, { file == "-" ? StandardInputName() : file, why })
                   << '\n';
        return kFailed;
    }
    return WriteResult(target, bytes, inPlace, output) ? kSucceeded : kFailed;
}

int ConvertToLiteral(
    const std::string& file, Literal literal, bool header, const std::string* outPath, Output& output)
{
    // Without -o the code goes beside FILE, never over it.
    const std::string extension = literal == Literal::Swift ? ".swift" : ".m";
    const std::string target = outPath ? *outPath
        : file == "-"                  ? std::string("-")
                                       : std::filesystem::path(file).replace_extension(extension).string();
    if (StreamOf(target) < 0 && file != "-" && SameFile(file, target)) {
        output.err << plistmessage::Format(kCouldNotWrite, { target, Localized(kWouldReplaceInput) }) << '\n';
        return kFailed;
    }
    CommandDocument opened;
    if (!opened.Open(file, CommandDocument::Use::Read, output))
        return kFailed;
    if (opened.document().incomplete() != plist::Incomplete::No) {
        output.err << plistmessage::Format(kNotConvertedIncomplete, { opened.IncompleteMessage() }) << '\n';
        return kFailed;
    }
    const std::string name = LiteralName(file);
    const std::string source = file == "-" ? "stdin" : std::filesystem::path(file).filename().string();
    std::string text;
    std::string why;
    if (!WriteLiteral(opened.document().root(), literal, name, source, text, why)) {
        output.err << plistmessage::Format(
            kCouldNotConvert, { file == "-" ? StandardInputName() : file, why })
                   << '\n';
        return kFailed;
    }
    if (!WriteResult(target, text, false, output))
        return kFailed;
    if (!header || literal != Literal::Objc || StreamOf(target) >= 0)
        return kSucceeded;
    const std::string headerFile = std::filesystem::path(target).replace_extension(".h").string();
    return WriteResult(headerFile, ObjcHeader(opened.document().root(), name, source), false, output)
        ? kSucceeded
        : kFailed;
}

int CreateDocument(const std::string& target, Format format, Output& output)
{
    plistDict empty;
    std::string bytes;
    std::string why;
    if (!EncodeTree(empty, format, false, bytes, why)) {
        output.err << plistmessage::Format(kCouldNotWrite, { target, why }) << '\n';
        return kFailed;
    }
    return WriteResult(target, bytes, false, output) ? kSucceeded : kFailed;
}

int LintFiles(const CommandArguments& files, bool silent, Output& output)
{
    int status = kSucceeded;
    for (const std::string& file : files) {
        const std::string name = file == "-" ? StandardInputName() : file;
        std::string bytes;
        std::string why;
        if (!ReadAll(file, output, bytes, why)) {
            output.err << name << ": " << why << '\n';
            status = kFailed;
            continue;
        }
        const LintResult result = Lint(bytes);
        if (result.ok) {
            if (!silent)
                output.out.WriteLine(name + ": OK");
            continue;
        }
        status = kFailed;
        if (result.line > 0)
            output.err << plistmessage::Format(
                kLintFaultAtLine, { name, std::to_string(result.line), result.why })
                       << '\n';
        else
            output.err << name << ": " << result.why << '\n';
    }
    return status;
}

int PrintDocument(const std::string& file, bool sorted, Output& output)
{
    CommandDocument opened;
    if (!opened.Open(file, CommandDocument::Use::Read, output, CommandDocument::Top::AnyValue))
        return kFailed;
    const plistDict& root = opened.document().root();
    output.out.Write(opened.loneValue() ? PrintValueText(root.EntryAt(0), sorted) : PrintText(root, sorted));
    return opened.Finish(output.err);
}

int CommandLint(const CommandArguments& args, Output& output)
{
    return LintFiles(args, false, output);
}

int CommandConvert(const CommandArguments& args, Output& output)
{
    Format format = Format::Xml;
    if (!ParseFormat(args[1], false, format)) {
        output.err << plistmessage::Format(kUnknownFormat, { args[1] }) << '\n';
        return kWrongUsage;
    }
    if (args.size() == 3 || (args.size() == 4 && args[2] != "-o")) {
        output.err << plistmessage::Format(kCommandUsage, { "convert", Localized(kConvertSynopsis) }) << '\n';
        return kWrongUsage;
    }
    return ConvertDocument(args[0], format, true, args.size() == 4 ? &args[3] : nullptr, output);
}

int CommandPrint(const CommandArguments& args, Output& output)
{
    return PrintDocument(args[0], false, output);
}

} // namespace olv::plisttool
