#include "tools/olv-plist/defaults.h"

#include "base/case_folding.h"
#include "olvander/plist/openstep_format.h"
#include "olvander/plist/plist.h"
#include "plist/old_style_text.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/convert.h"
#include "tools/olv-plist/defaults_domains.h"
#include "tools/olv-plist/defaults_values.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/edited_file.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/tree_edit.h"

#include <ctime>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace olv::plisttool {
namespace {

// defaults' complaints: a log line of their own, then the message.
int Complain(std::ostream& err, const std::string& message)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    err << stamp << ".000 defaults[" << getpid() << ":903] \n" << message << '\n';
    return kFailed;
}

int PairDoesNotExist(std::ostream& err, const std::string& domain, const std::string& key)
{
    return Complain(err, "The domain/default pair of (" + domain + ", " + key + ") does not exist");
}

int DomainDoesNotExist(std::ostream& err, const std::string& domain)
{
    return Complain(err, "Domain " + domain + " does not exist");
}

// The global domain's name where defaults shows domains by name.
const char kGlobalDomainName[] = "Apple Global Domain";

struct Call {
    std::vector<std::string> args; // after the verb
    bool currentHost = false;
    Output& output;
};

// The domain's document, read only; false when the domain has no readable file.
bool ReadDomain(const Call& call, const std::string& domain, std::unique_ptr<plist>& document)
{
    const std::string file = DomainFile(domain, call.currentHost);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return false;
    openstepformat::Layout layout;
    document = LoadFile(file, layout).document;
    return !document->error();
}

const plistDict::Entry* TopEntry(const plist& document, const std::string& key)
{
    const int32_t at = document.root().isArray() ? -1 : ExactPosition(document.root(), key);
    return at < 0 ? nullptr : &document.root().EntryAt(at);
}

// Every domain, the global one first, as `find` and a `read` of them all visit them.
std::vector<std::string> AllDomains(const Call& call)
{
    std::vector<std::string> domains = DomainNames(call.currentHost);
    domains.insert(domains.begin(), "-g");
    return domains;
}

// `read` alone: one dict of every domain under its name. A file that is no domain is passed
// over with a word, so that one broken file does not hide the others.
int ReadAll(const Call& call)
{
    plistDict all;
    for (const std::string& domain : AllDomains(call)) {
        std::unique_ptr<plist> document;
        if (!ReadDomain(call, domain, document)) {
            if (document)
                Complain(call.output.err, "Skipped domain " + domain + ": " + document->errorMessage());
            continue;
        }
        if (document->root().isArray()) {
            Complain(call.output.err, "Skipped domain " + domain + ": its top level is an array");
            continue;
        }
        CopyEntries(document->root(), all.LoadContainer(domain == "-g" ? kGlobalDomainName : domain, false));
    }
    call.output.out.WriteLine(oldstyle::OldStyleText(all));
    return kSucceeded;
}

int Read(const Call& call)
{
    if (call.args.empty())
        return ReadAll(call);
    if (call.args.size() > 2)
        return kWrongUsage;
    const std::string& domain = call.args[0];
    std::unique_ptr<plist> document;
    if (!ReadDomain(call, domain, document)) {
        return call.args.size() == 2 ? PairDoesNotExist(call.output.err, domain, call.args[1])
                                     : DomainDoesNotExist(call.output.err, domain);
    }
    if (call.args.size() == 1) {
        call.output.out.WriteLine(oldstyle::OldStyleText(document->root()));
        return kSucceeded;
    }
    const plistDict::Entry* entry = TopEntry(*document, call.args[1]);
    if (!entry)
        return PairDoesNotExist(call.output.err, domain, call.args[1]);
    call.output.out.WriteLine(oldstyle::LoneValueText(*entry));
    return kSucceeded;
}

int ReadType(const Call& call)
{
    if (call.args.size() != 2)
        return kWrongUsage;
    std::unique_ptr<plist> document;
    const plistDict::Entry* entry
        = ReadDomain(call, call.args[0], document) ? TopEntry(*document, call.args[1]) : nullptr;
    if (!entry)
        return PairDoesNotExist(call.output.err, call.args[0], call.args[1]);
    std::string type(entry->type());
    if (entry->kind() == plistDict::Kind::Real)
        type = "float";
    else if (entry->kind() == plistDict::Kind::Dict)
        type = "dictionary";
    call.output.out.WriteLine("Type is " + type);
    return kSucceeded;
}

// Opens the domain's file to change it; false after saying why.
bool OpenForEdit(const Call& call, EditedFile& file, const std::string& domain)
{
    const std::string path = DomainFile(domain, call.currentHost);
    if (domain.find('/') == std::string::npos) {
        // A Linux home holds no Preferences folder until its first domain.
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    }
    if (file.Open(path) != EditedFile::Opened::NotAPropertyList)
        return true;
    // What is not read as a property list is never saved over.
    Complain(call.output.err, "Could not write domain " + domain + ": " + file.why());
    return false;
}

bool SaveDomain(const Call& call, EditedFile& file)
{
    std::string why;
    if (file.Save(why))
        return true;
    Complain(call.output.err, why);
    return false;
}

// defaults write DOMAIN '{ ... }': the whole domain becomes the old-style dict given.
int WriteDomain(const Call& call, const std::string& domain, const std::string& text)
{
    plistDict parsed;
    const openstepformat::ReadResult read = openstepformat::Read(text, parsed);
    if (!read.read || read.tooDeep || parsed.isArray())
        return Complain(
            call.output.err, "Could not read " + text + " as an old-style dictionary: " + read.why);
    std::string xml;
    std::string why;
    if (!EncodeTree(parsed, Format::Xml, false, xml, why))
        return Complain(call.output.err, why);
    EditedFile file;
    if (!OpenForEdit(call, file, domain))
        return kFailed;
    // Read as a new text: the document's header lines end with its top level's opening tag.
    file.document().LoadFromText(xml);
    return SaveDomain(call, file) ? kSucceeded : kFailed;
}

int Write(const Call& call)
{
    if (call.args.size() < 2)
        return kWrongUsage;
    const std::string& domain = call.args[0];
    const std::string& key = call.args[1];
    if (call.args.size() == 2)
        return WriteDomain(call, domain, key);
    plistDict holder;
    DefaultsWriteMode mode = DefaultsWriteMode::Replace;
    std::string why;
    if (!ParseDefaultsValue({ call.args.begin() + 2, call.args.end() }, holder, mode, why))
        return Complain(call.output.err, why);
    EditedFile file;
    if (!OpenForEdit(call, file, domain))
        return kFailed;
    plistDict& root = file.document().root();
    if (root.isArray())
        return Complain(call.output.err, "Could not write domain " + domain + ": its top level is an array");
    const plistDict::Entry& value = holder.EntryAt(0);
    const int32_t at = ExactPosition(root, key);
    plistDict* existing = at < 0 ? nullptr : root.EntryAt(at).child();
    if (mode == DefaultsWriteMode::Replace || !existing || existing->isArray() != value.child()->isArray()) {
        if (mode != DefaultsWriteMode::Replace && at >= 0 && !existing) {
            return Complain(call.output.err,
                "Value for key " + key + " is not "
                    + (mode == DefaultsWriteMode::ArrayAdd ? "an array" : "a dictionary"));
        }
        if (value.isContainer())
            CopyEntries(*value.child(), root.LoadContainer(key, value.child()->isArray()));
        else
            root.LoadScalar(key, value.type(), value.value());
    } else {
        CopyEntries(*value.child(), *existing);
    }
    return SaveDomain(call, file) ? kSucceeded : kFailed;
}

int Delete(const Call& call)
{
    if (call.args.empty() || call.args.size() > 2)
        return kWrongUsage;
    const std::string& domain = call.args[0];
    const std::string path = DomainFile(domain, call.currentHost);
    std::error_code error;
    if (call.args.size() == 1) {
        const std::unique_ptr<plistfile::EditLock> lock = LockForEditing(path, call.output);
        if (!lock)
            return kFailed;
        if (!std::filesystem::is_regular_file(path, error))
            return Complain(
                call.output.err, "Domain (" + domain + ") not found.\nDefaults have not been changed.");
        if (!std::filesystem::remove(path, error))
            return Complain(call.output.err, path + ": " + error.message());
        return kSucceeded;
    }
    if (!std::filesystem::is_regular_file(path, error))
        return Complain(
            call.output.err, "Domain (" + domain + ") not found.\nDefaults have not been changed.");
    EditedFile file;
    if (!OpenForEdit(call, file, domain))
        return kFailed;
    plistDict& root = file.document().root();
    const int32_t at = root.isArray() ? -1 : ExactPosition(root, call.args[1]);
    if (at < 0)
        return PairDoesNotExist(call.output.err, domain, call.args[1]);
    root.Remove(std::string_view(root.EntryAt(at).key()));
    return SaveDomain(call, file) ? kSucceeded : kFailed;
}

int Export(const Call& call)
{
    if (call.args.size() != 2)
        return kWrongUsage;
    std::unique_ptr<plist> document;
    if (!ReadDomain(call, call.args[0], document))
        return DomainDoesNotExist(call.output.err, call.args[0]);
    std::string bytes;
    std::string why;
    // To a file as a binary property list, to standard output as XML, as defaults exports.
    const Format format = call.args[1] == "-" ? Format::Xml : Format::Binary;
    if (!EncodeTree(document->root(), format, false, bytes, why))
        return Complain(call.output.err, why);
    return WriteResult(call.args[1], bytes, false, call.output) ? kSucceeded : kFailed;
}

int Import(const Call& call)
{
    if (call.args.size() != 2)
        return kWrongUsage;
    CommandDocument source;
    if (!source.Open(call.args[1], CommandDocument::Use::Read, call.output))
        return kFailed;
    const plistDict& from = source.document().root();
    EditedFile file;
    if (!OpenForEdit(call, file, call.args[0]))
        return kFailed;
    // Read as a new text: the document's header lines end with its top level's opening tag.
    std::string text;
    std::string why;
    if (!EncodeTree(from, Format::Xml, false, text, why))
        return Complain(call.output.err, why);
    file.document().LoadFromText(text);
    return SaveDomain(call, file) ? kSucceeded : kFailed;
}

int Domains(const Call& call)
{
    if (!call.args.empty())
        return kWrongUsage;
    std::string line;
    for (const std::string& name : DomainNames(call.currentHost))
        line += (line.empty() ? "" : ", ") + name;
    call.output.out.WriteLine(line);
    return kSucceeded;
}

// The entry, or something inside it, holds `word` in a key or a value, in any letter case.
bool Holds(const plistDict::Entry& entry, bool keyed, const std::string& word)
{
    const auto contains = [&word](std::string_view text) {
        for (size_t at = 0; at + word.size() <= text.size(); ++at) {
            if (unicode::EqualsIgnoringCase(text.substr(at, word.size()), word))
                return true;
        }
        return false;
    };
    if (keyed && contains(entry.key()))
        return true;
    if (!entry.isContainer())
        return contains(std::string_view(entry.value()));
    const plistDict& node = *entry.child();
    for (int32_t i = 0; i < node.count(); ++i) {
        if (Holds(node.EntryAt(i), !node.isArray(), word))
            return true;
    }
    return false;
}

int Find(const Call& call)
{
    if (call.args.size() != 1)
        return kWrongUsage;
    const std::string& word = call.args[0];
    for (const std::string& domain : AllDomains(call)) {
        std::unique_ptr<plist> document;
        if (!ReadDomain(call, domain, document) || document->root().isArray())
            continue;
        plistDict found;
        const plistDict& root = document->root();
        for (int32_t i = 0; i < root.count(); ++i) {
            const plistDict::Entry& entry = root.EntryAt(i);
            if (!Holds(entry, true, word))
                continue;
            if (entry.isContainer())
                CopyEntries(*entry.child(), found.LoadContainer(entry.key(), entry.child()->isArray()));
            else
                found.LoadScalar(entry.key(), entry.type(), entry.value());
        }
        if (found.count() > 0) {
            call.output.out.WriteLine("Found " + std::to_string(found.count()) + " keys in domain '"
                + (domain == "-g" ? std::string(kGlobalDomainName) : domain)
                + "': " + oldstyle::OldStyleText(found));
        }
    }
    return kSucceeded;
}

const char kUsage[] = "Command line interface to a user's defaults.\n"
                      "Syntax:\n\n"
                      "'defaults' [-currentHost] followed by one of the following:\n\n"
                      "  read                                 shows all defaults\n"
                      "  read <domain>                        shows defaults for given domain\n"
                      "  read <domain> <key>                  shows defaults for given domain, key\n\n"
                      "  read-type <domain> <key>             shows the type for the given domain, key\n\n"
                      "  write <domain> <domain_rep>          writes domain (overwrites existing)\n"
                      "  write <domain> <key> <value>         writes key for domain\n\n"
                      "  delete <domain>                      deletes domain\n"
                      "  delete <domain> <key>                deletes the key in domain\n\n"
                      "  import <domain> <path to plist>      writes the plist at path to domain\n"
                      "  import <domain> -                    writes a plist from stdin to domain\n"
                      "  export <domain> <path to plist>      saves domain as a binary plist to path\n"
                      "  export <domain> -                    writes domain as an xml plist to stdout\n"
                      "  domains                              lists all domains\n"
                      "  find <word>                          lists all entries containing word\n"
                      "  help                                 print this help\n\n"
                      "<domain> is ( <domain_name> | -g | -globalDomain )\n"
                      "         or a path to a file omitting the '.plist' extension\n\n"
                      "<value> is one of:\n"
                      "  <value_rep>\n"
                      "  -string <string_value>\n"
                      "  -data <hex_digits>\n"
                      "  -int[eger] <integer_value>\n"
                      "  -float  <floating-point_value>\n"
                      "  -bool[ean] (true | false | yes | no)\n"
                      "  -date <date_rep>\n"
                      "  -array <value1> <value2> ...\n"
                      "  -array-add <value1> <value2> ...\n"
                      "  -dict <key1> <value1> <key2> <value2> ...\n"
                      "  -dict-add <key1> <value1> ...\n";

// defaults ends a wrong command line with this status.
constexpr int kDefaultsUsage = 255;

} // namespace

int RunDefaults(const std::vector<std::string>& args, Output& output)
{
    static const struct {
        const char* name;
        int (*run)(const Call&);
    } kVerbs[] = {
        { "read", Read },
        { "read-type", ReadType },
        { "write", Write },
        { "delete", Delete },
        { "remove", Delete },
        { "export", Export },
        { "import", Import },
        { "domains", Domains },
        { "find", Find },
    };
    size_t at = 0;
    bool currentHost = false;
    if (at < args.size() && args[at] == "-currentHost") {
        currentHost = true;
        ++at;
    }
    if (at < args.size()) {
        for (const auto& verb : kVerbs) {
            if (args[at] != verb.name)
                continue;
            const Call call { { args.begin() + static_cast<long>(at) + 1, args.end() }, currentHost, output };
            const int status = verb.run(call);
            if (status != kWrongUsage)
                return status;
            break;
        }
    }
    const bool help = at < args.size() && args[at] == "help";
    output.err << kUsage;
    return help ? kSucceeded : kDefaultsUsage;
}

} // namespace olv::plisttool
