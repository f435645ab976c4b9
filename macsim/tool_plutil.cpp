// plutil: converts property lists between XML and binary form, and checks them, with the
// property-list library's own readers and writers, binary and XML. The messages and exit status follow
// Apple's tool.
#include "macsim/tool.h"
#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist_dict.h"
#include "plist/file_read.h"
#include "plist/file_replace.h"
#include "plist/xml_format.h"

#include <cerrno>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace macsim {
namespace {

const char kUsage[] = "usage: plutil <command> [options] <files>\n"
                      "The files are property lists; - means standard input.\n"
                      "Commands:\n"
                      "  -lint                 check the files (the default command)\n"
                      "  -convert <format>     rewrite the files in <format>: xml1 or binary1\n"
                      "  -help                 show this text\n"
                      "Options:\n"
                      "  -o <path>             with -convert and one file: write to <path>; - means\n"
                      "                        standard output\n"
                      "  -s                    print nothing on success\n"
                      "  --                    the arguments after it are files\n";

struct Options {
    bool lint = true;
    std::string format; // "xml1" or "binary1" with -convert
    std::string output; // -o
    bool silent = false;
    std::vector<std::string> files;
};

bool ReadAll(int fd, std::string& data)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            data.append(buffer, static_cast<size_t>(n));
        else if (n == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

bool ReadInput(const std::string& path, std::string& data, std::ostream& err)
{
    if (path == "-")
        return ReadAll(STDIN_FILENO, data) || (err << "-: could not read standard input\n", false);
    if (!olv::plistfile::ReadWholeFile(path, data).read) {
        err << path << ": file does not exist or is not readable or is not a regular file\n";
        return false;
    }
    return true;
}

// The tree of a binary or XML property list whose top level is a dict or an array.
bool Parse(const std::string& path, const std::string& data, olv::plistDict& tree, std::ostream& err)
{
    bool read = false;
    if (olv::binaryformat::IsBinary(data)) {
        const olv::binaryformat::ReadResult result = olv::binaryformat::Read(data, tree);
        read = result.read && !result.tooDeep;
    } else {
        const olv::xmlformat::ReadResult result = olv::xmlformat::Read(data, tree);
        read = result.read && result.end.kind == olv::plistDict::ReadEnd::Kind::Whole;
    }
    if (!read)
        err << path
            << ": Property List error: The data couldn't be read because it isn't in the correct format.\n";
    return read;
}

// The text as `format` writes it, or false (with why) when the tree has no such form.
bool Serialize(const olv::plistDict& tree, const std::string& format, std::string& text, std::string& why)
{
    if (format == "xml1") {
        text = olv::xmlformat::Write(tree);
        return true;
    }
    return olv::binaryformat::Write(tree, text, why);
}

bool Convert(const std::string& path, const Options& options, const Call& call)
{
    std::string data;
    olv::plistDict tree;
    if (!ReadInput(path, data, call.err) || !Parse(path, data, tree, call.err))
        return false;
    std::string text;
    std::string why;
    if (!Serialize(tree, options.format, text, why)) {
        call.err << path << ": Property List error: the property list could not be written as "
                 << options.format << ": " << why << "\n";
        return false;
    }
    std::string target = options.output.empty() ? path : options.output;
    if (target == "-") {
        call.out.write(text.data(), static_cast<std::streamsize>(text.size()));
        call.out.flush();
        return static_cast<bool>(call.out);
    }
    if (!olv::plistfile::ReplaceWithBytes(target, text, &why)) {
        call.err << target << ": could not be written: " << why << '\n';
        return false;
    }
    return true;
}

bool Lint(const std::string& path, const Options& options, const Call& call)
{
    std::string data;
    olv::plistDict tree;
    if (!ReadInput(path, data, call.err) || !Parse(path, data, tree, call.err))
        return false;
    if (!options.silent)
        call.out << path << ": OK\n";
    return true;
}

// Fills `options` from the arguments; on a usage error prints why and the usage.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::ostream& err)
{
    auto fail = [&err](const std::string& why) {
        err << why << '\n' << kUsage;
        return false;
    };
    bool filesOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (filesOnly || arg == "-" || arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
        } else if (arg == "--") {
            filesOnly = true;
        } else if (arg == "-lint") {
            options.lint = true;
        } else if (arg == "-s") {
            options.silent = true;
        } else if (arg == "-convert" || arg == "-o") {
            if (i + 1 >= args.size())
                return fail("Missing argument for " + arg + ".");
            const std::string& value = args[++i];
            if (arg == "-o") {
                options.output = value;
            } else if (value == "xml1" || value == "binary1") {
                options.lint = false;
                options.format = value;
            } else {
                return fail("Unknown format specifier: " + value);
            }
        } else {
            return fail("unrecognized option: " + arg);
        }
    }
    if (options.files.empty())
        return fail("No files specified.");
    if (!options.output.empty() && (options.lint || options.files.size() > 1))
        return fail("-o needs -convert and exactly one file.");
    return true;
}

} // namespace

int Tool_plutil(const Call& call)
{
    for (const std::string& arg : call.args) {
        if (arg == "--")
            break;
        if (arg == "-help" || arg == "-h" || arg == "--help") {
            call.out << kUsage;
            return 0;
        }
    }
    Options options;
    if (!ParseArguments(call.args, options, call.err))
        return 1;
    bool ok = true;
    for (const std::string& file : options.files)
        ok = (options.lint ? Lint(file, options, call) : Convert(file, options, call)) && ok;
    return ok ? 0 : 1;
}

} // namespace macsim
