#include "tools/olv-plist/plutil_options.h"

#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/convert.h"
#include "tools/olv-plist/plutil_edit.h"
#include "tools/olv-plist/texts.h"

#include <filesystem>
#include <ostream>

namespace olv::plisttool {
namespace {

constexpr int kPlutilFailed = 1;

// The options after the command: those that take a value, the flags, and the rest (files and
// the command's own arguments) in order. "--" ends the options.
struct Options {
    std::string out;
    bool hasOut = false;
    std::string extension; // -e: each result beside its file, under this extension
    bool silent = false;
    bool readable = false;
    bool append = false;
    bool header = false; // -header of -convert objc
    bool noNewLine = false; // -n: a raw value without a line end
    std::string valueType; // -bool, -integer, ... of -replace and -insert
    std::string expect; // -expect TYPE of -extract and -type
    bool hasExpect = false;
    std::vector<std::string> rest;
};

bool ParseOptions(const std::vector<std::string>& args, size_t from, bool valueTypeExpected,
    bool expectAllowed, Options& options, std::string& why)
{
    bool optionsEnded = false;
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.rest.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-o" || arg == "-e") {
            if (i + 1 >= args.size()) {
                why = plistmessage::Format(kPlutilMissingValue, { arg });
                return false;
            }
            (arg == "-o" ? options.out : options.extension) = args[++i];
            options.hasOut = options.hasOut || arg == "-o";
        } else if (arg == "-expect" && expectAllowed) {
            if (i + 1 >= args.size()) {
                why = plistmessage::Format(kPlutilMissingValue, { arg });
                return false;
            }
            options.expect = args[++i];
            options.hasExpect = true;
            if (!IsPlutilExpectType(options.expect)) {
                why = plistmessage::Format(kUnknownExpectType, { options.expect });
                return false;
            }
        } else if (arg == "-s") {
            options.silent = true;
        } else if (arg == "-r") {
            options.readable = true;
        } else if (arg == "-n") {
            options.noNewLine = true;
        } else if (arg == "-append") {
            options.append = true;
        } else if (arg == "-header") {
            options.header = true;
        } else if (valueTypeExpected && options.valueType.empty() && IsPlutilValueType(arg)) {
            options.valueType = arg.substr(1);
            if (arg == "-dictionary" || arg == "-array") {
                options.rest.emplace_back(); // an empty container takes no value
                continue;
            }
            if (i + 1 >= args.size()) {
                why = plistmessage::Format(kPlutilMissingValue, { arg });
                return false;
            }
            options.rest.push_back(args[++i]);
        } else {
            why = plistmessage::Format(kPlutilUnknownOption, { arg });
            return false;
        }
    }
    return true;
}

int Usage(Output& output, const std::string& why)
{
    if (!why.empty())
        output.err << why << '\n';
    output.err << PlutilUsage();
    return kPlutilFailed;
}

} // namespace

bool IsPlutilCommandLine(const std::vector<std::string>& args)
{
    if (args.empty())
        return false;
    for (const char* option : { "-lint", "-p", "-convert", "-create", "-extract", "-type", "-replace",
             "-insert", "-remove", "-help", "-h" }) {
        if (args[0] == option)
            return true;
    }
    return false;
}

std::string PlutilUsage()
{
    return Localized(kPlutilUsage) + "\n";
}

int RunPlutil(const std::vector<std::string>& args, Output& output)
{
    if (args.empty())
        return Usage(output, {});
    const std::string& command = args[0];
    if (command == "-help" || command == "-h") {
        output.out.Write(PlutilUsage());
        return kSucceeded;
    }
    // -lint is plutil's default command: a file, "-", "--" or -s first means it.
    const bool bareLint = !IsPlutilCommandLine(args)
        && (command.empty() || command[0] != '-' || command == "-" || command == "--" || command == "-s");
    if (!IsPlutilCommandLine(args) && !bareLint)
        return Usage(output, plistmessage::Format(kPlutilUnknownOption, { command }));
    const bool edits = command == "-replace" || command == "-insert";
    Options options;
    std::string why;
    size_t from = bareLint ? 0 : 1;
    std::vector<std::string> leading; // the command's own arguments before the options
    const size_t leadingCount = command == "-convert" || command == "-create" ? 1
        : command == "-extract"                                               ? 2
        : edits || command == "-remove" || command == "-type"                 ? 1
                                                                              : 0;
    for (; from < args.size() && leading.size() < leadingCount; ++from)
        leading.push_back(args[from]);
    if (leading.size() < leadingCount)
        return Usage(output, plistmessage::Format(kPlutilMissingArgument, { command }));
    if (!ParseOptions(args, from, edits, command == "-extract" || command == "-type", options, why))
        return Usage(output, why);
    // Every command takes several files, as plutil's synopsis has it; the edit verbs' value
    // comes first.
    const size_t firstFile = edits ? 1 : 0;
    if (options.rest.size() <= firstFile)
        return Usage(
            output, plistmessage::Format(kPlutilNoFiles, { bareLint ? std::string("-lint") : command }));
    const std::vector<std::string> files(
        options.rest.begin() + static_cast<long>(firstFile), options.rest.end());
    const std::string* out = options.hasOut ? &options.out : nullptr;
    const auto eachFile = [&files](const auto& run) {
        int status = kSucceeded;
        for (const std::string& file : files) {
            if (run(file) != kSucceeded)
                status = kPlutilFailed;
        }
        return status;
    };

    if (command == "-lint" || bareLint)
        return LintFiles(files, options.silent, output) == kSucceeded ? kSucceeded : kPlutilFailed;
    if (command == "-p")
        return eachFile([&](const std::string& file) { return PrintDocument(file, true, output); });
    if (command == "-convert" && (leading[0] == "swift" || leading[0] == "objc")) {
        const Literal literal = leading[0] == "swift" ? Literal::Swift : Literal::Objc;
        return eachFile([&](const std::string& file) {
            return ConvertToLiteral(file, literal, options.header, out, output);
        });
    }
    if (command == "-convert" || command == "-create") {
        Format format = Format::Xml;
        if (!ParseFormat(leading[0], false, format))
            return Usage(output, plistmessage::Format(kUnknownFormat, { leading[0] }));
        return eachFile([&](const std::string& file) {
            std::string target = options.out;
            const bool besideFile = !options.hasOut && !options.extension.empty() && file != "-";
            if (besideFile)
                target = std::filesystem::path(file).replace_extension(options.extension).string();
            const std::string* to = options.hasOut || besideFile ? &target : nullptr;
            if (command == "-create")
                return CreateDocument(to ? *to : file, format, output);
            return ConvertDocument(file, format, options.readable, to, output);
        });
    }
    if (command == "-extract") {
        Format format = Format::Xml;
        if (!ParseFormat(leading[1], true, format))
            return Usage(output, plistmessage::Format(kUnknownFormat, { leading[1] }));
        return eachFile([&](const std::string& file) {
            return ExtractValue(file, leading[0], format, options.readable, !options.noNewLine, out,
                options.hasExpect ? &options.expect : nullptr, output);
        });
    }
    if (command == "-type") {
        return eachFile([&](const std::string& file) {
            return PrintValueType(file, leading[0], options.hasExpect ? &options.expect : nullptr, output);
        });
    }
    if (command == "-remove")
        return eachFile([&](const std::string& file) { return RemoveValue(file, leading[0], out, output); });
    if (options.valueType.empty())
        return Usage(output, plistmessage::Format(kPlutilMissingType, { command }));
    const EditMode mode
        = command == "-insert" ? (options.append ? EditMode::Append : EditMode::Insert) : EditMode::Replace;
    return eachFile([&](const std::string& file) {
        return EditValue(file, leading[0], mode, options.valueType, options.rest[0], out, output);
    });
}

} // namespace olv::plisttool
