// Through the system's plutil and XML text, on a private copy: in the document's folder, or in the temporary
// folder when the document's folder may not be written. The copy is the caller's alone and goes
// when the conversion is done.
#include "binary_conversion.h"

#include "file_read.h"
#include "platform/shell.h"
#include "private_files.h"
#include "text_output_stream.h"
#include "xml_format.h"

#include <cerrno>
#include <unistd.h>

namespace olv::binaryconversion {
namespace {

namespace fs = std::filesystem;

bool Convert(
    const fs::path& file, std::string_view in, std::string_view format, std::string& out, std::string& why)
{
    plistfile::PrivateFile copy = plistfile::CreatePrivateFile(file, 0600, why);
    if (!copy.fd.valid() && (errno == EACCES || errno == EROFS || errno == EPERM))
        copy = plistfile::CreatePrivateFile(file, 0600, why, fs::temp_directory_path());
    if (!copy.fd.valid())
        return false;
    struct Remove {
        fs::path path;
        ~Remove() { ::unlink(path.c_str()); }
    } remove { copy.path };
    bool written;
    {
        TextOutputStream stream(copy.fd.get());
        stream.Write(in);
        written = stream.Flush();
    }
    if (!written || !copy.fd.Close()) {
        why = plistfile::ReasonFor(errno);
        return false;
    }
    // The path is absolute and quoted: the shell reads nothing in it, the tool takes no option.
    std::error_code ec;
    const fs::path absolute = fs::absolute(copy.path, ec);
    platform::RunShell("plutil -convert " + std::string(format) + " "
        + platform::ShellQuote((ec ? copy.path : absolute).string()));
    const plistfile::WholeFile read = plistfile::ReadWholeFile(copy.path, out);
    if (!read.read) {
        why = read.why;
        return false;
    }
    return true;
}

} // namespace

binaryformat::ReadResult Read(const fs::path& file, std::string_view bytes, plistDict& root)
{
    binaryformat::ReadResult result;
    std::string xml;
    if (!Convert(file, bytes, "xml1", xml, result.why))
        return result;
    if (xml.compare(0, 6, "bplist") == 0) {
        result.why = "plutil did not convert it";
        return result;
    }
    const xmlformat::ReadResult read = xmlformat::Read(xml, root);
    if (!read.read) {
        result.why = read.why;
        return result;
    }
    result.read = true;
    result.tooDeep = read.end.kind == plistDict::ReadEnd::Kind::TooDeep;
    return result;
}

bool Write(const fs::path& file, const plistDict& root, std::string& bytes, std::string& why)
{
    if (!Convert(file, xmlformat::Write(root), "binary1", bytes, why))
        return false;
    if (bytes.compare(0, 6, "bplist") != 0) {
        why = "plutil did not convert it";
        return false;
    }
    return true;
}

} // namespace olv::binaryconversion
