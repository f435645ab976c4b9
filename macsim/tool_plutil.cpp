// plutil: converts property lists between XML and binary form, and checks them, with
// libplist doing the parsing and writing. The messages and exit status follow Apple's tool.
#include "macsim/tool.h"

// libplist's header by its full path: "plist/plist.h" on the include path is the project's own.
#include LIBPLIST_HEADER

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            close(fd);
    }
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

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadInput(const std::string& path, std::string& data, std::ostream& err)
{
    if (path == "-")
        return ReadAll(STDIN_FILENO, data) || (err << "-: could not read standard input\n", false);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    FdCloser closer{fd};
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadAll(fd, data)) {
        err << path << ": file does not exist or is not readable or is not a regular file\n";
        return false;
    }
    return true;
}

PlistPtr Parse(const std::string& path, const std::string& data, std::ostream& err)
{
    plist_t node = nullptr;
    if (data.size() <= std::numeric_limits<uint32_t>::max())
        plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &node);
    if (!node) {
        err << path
            << ": Property List error: The data couldn't be read because it isn't in the correct format.\n";
    }
    return PlistPtr(node);
}

// The text as `format` writes it, or false when libplist cannot write the tree.
bool Serialize(plist_t node, const std::string& format, std::string& text)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == "xml1") {
        plist_to_xml(node, &bytes, &length);
        if (!bytes)
            return false;
        text.assign(bytes, length);
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin(node, &bytes, &length);
        if (!bytes)
            return false;
        text.assign(bytes, length);
        plist_to_bin_free(bytes);
    }
    return true;
}

// Writes beside the target and renames over it, so a reader never sees a half-written file and
// a failure leaves the old file as it was. An existing target keeps its permissions.
bool ReplaceFile(const std::string& path, const std::string& text, std::ostream& err)
{
    std::string temp = path + ".plutil-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        err << path << ": could not be written: " << std::strerror(errno) << '\n';
        return false;
    }
    FdCloser closer{fd};
    struct stat info {};
    mode_t mode = 0;
    if (stat(path.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    const int saved = errno;
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        err << path << ": could not be written: " << std::strerror(written ? errno : saved) << '\n';
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool Convert(const std::string& path, const Options& options, const Call& call)
{
    std::string data;
    if (!ReadInput(path, data, call.err))
        return false;
    const PlistPtr node = Parse(path, data, call.err);
    if (!node)
        return false;
    std::string text;
    if (!Serialize(static_cast<plist_t>(node.get()), options.format, text)) {
        call.err << path << ": Property List error: the property list could not be written as "
                 << options.format << "\n";
        return false;
    }
    std::string target = options.output.empty() ? path : options.output;
    if (target == "-") {
        call.out.write(text.data(), static_cast<std::streamsize>(text.size()));
        call.out.flush();
        return static_cast<bool>(call.out);
    }
    return ReplaceFile(target, text, call.err);
}

bool Lint(const std::string& path, const Options& options, const Call& call)
{
    std::string data;
    if (!ReadInput(path, data, call.err) || !Parse(path, data, call.err))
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
