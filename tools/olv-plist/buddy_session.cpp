#include "tools/olv-plist/buddy_session.h"

#include "base/case_folding.h"
#include "olvander/plist/plist.h"
#include "plist/file_read.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/buddy_print.h"
#include "tools/olv-plist/buddy_texts.h"
#include "tools/olv-plist/buddy_values.h"
#include "tools/olv-plist/buddy_words.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/edited_file.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/key_path.h"
#include "tools/olv-plist/tree_edit.h"
#include "tools/olv-plist/xml_text.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace olv::plisttool {
namespace {

using plistmessage::FormatPattern;

// The keys of an entry: ":a:b", or "a:b"; ":" and "" are the top level.
std::vector<std::string> EntryKeys(const std::string& entry)
{
    const std::string_view path
        = !entry.empty() && entry[0] == ':' ? std::string_view(entry).substr(1) : std::string_view(entry);
    if (path.empty())
        return {};
    return SplitKeyPath(path);
}

// An array's position for a new element: the number `key` gives, or the end (an empty key, or a
// number past it); -1 for a key that is no number.
int32_t InsertPosition(const plistDict& array, const std::string& key)
{
    if (key.empty())
        return array.count();
    // PlistBuddy takes leading zeros in an index ("01").
    if (key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long position = std::strtol(key.c_str(), nullptr, 10);
    return position < array.count() ? static_cast<int32_t>(position) : array.count();
}

// A detached copy of one value, as the one element of an array.
void Hold(const plistDict::Entry& entry, plistDict& holder)
{
    holder.Clear(true);
    if (entry.isContainer())
        CopyEntries(*entry.child(), holder.LoadContainer({}, entry.child()->isArray()));
    else
        holder.LoadScalar({}, entry.type(), entry.value());
}

void HoldTop(const plistDict& top, plistDict& holder)
{
    holder.Clear(true);
    CopyEntries(top, holder.LoadContainer({}, top.isArray()));
}

bool IsStandardInput(const std::string& path)
{
    return path == "-" || path == "/dev/stdin";
}

} // namespace

BuddySession::BuddySession(Output& output, bool xml)
    : output_(output)
    , xml_(xml)
{
}

BuddySession::~BuddySession() = default;

plist& BuddySession::document()
{
    return standardInput_ ? standardInput_->document() : file_->document();
}

plistDict& BuddySession::root()
{
    return document().root();
}

bool BuddySession::Fail(const std::string& message)
{
    output_.err << message << '\n';
    return false;
}

bool BuddySession::Open(const std::string& path)
{
    if (IsStandardInput(path)) {
        standardInput_ = std::make_unique<CommandDocument>();
        return standardInput_->Open("-", CommandDocument::Use::Read, output_);
    }
    file_ = std::make_unique<EditedFile>();
    switch (file_->Open(path)) {
    case EditedFile::Opened::Missing:
        output_.out.WriteLine(buddytext::kWillCreate + path);
        return true;
    case EditedFile::Opened::Read:
        return true;
    case EditedFile::Opened::NotAPropertyList:
        break;
    }
    // What is not read as a property list is never saved over.
    output_.err << FormatPattern(buddytext::kErrorReading, { path }) << '\n' << file_->why() << '\n';
    return false;
}

bool BuddySession::Revert()
{
    if (standardInput_)
        return Fail(buddytext::kStandardInputNotSaved);
    if (file_->Reload() == EditedFile::Opened::NotAPropertyList)
        return Fail(FormatPattern(buddytext::kErrorReading, { file_->path() }));
    modified_ = false;
    return true;
}

bool BuddySession::Save()
{
    if (standardInput_)
        return Fail(buddytext::kStandardInputNotSaved);
    std::string why;
    if (!file_->Save(why))
        return Fail(why);
    modified_ = false;
    return true;
}

bool BuddySession::Execute(const std::string& line)
{
    const std::vector<std::string> words = BuddyWords(line);
    if (words.empty())
        return true;
    const std::string& name = words[0];
    const auto is = [&name](const char* command) { return unicode::EqualsIgnoringCase(name, command); };
    if (is("Print"))
        return Print(words);
    if (is("Set"))
        return Set(words);
    if (is("Add"))
        return Add(words);
    if (is("Delete"))
        return Delete(words);
    if (is("Copy"))
        return Copy(words);
    if (is("Merge"))
        return Merge(words);
    if (is("Import"))
        return Import(words);
    if (is("Clear"))
        return Clear(words);
    if (is("Save"))
        return Save();
    if (is("Revert"))
        return Revert();
    if (is("Exit") || is("Quit")) {
        exited_ = true;
        return true;
    }
    if (is("Help")) {
        output_.out.Write(buddytext::kHelp);
        return true;
    }
    return Fail(buddytext::kUnrecognizedCommand);
}

bool BuddySession::Find(const std::string& entry, Place& place)
{
    place = {};
    plistDict* node = &root();
    std::vector<std::string> keys = EntryKeys(entry);
    // ":Array:" names the array itself wherever an entry is looked up rather than added.
    if (keys.size() > 1 && keys.back().empty())
        keys.pop_back();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!node)
            return false;
        const int32_t at = ExactPosition(*node, keys[i]);
        if (at < 0)
            return false;
        place = { node, at };
        node = node->EntryAt(at).child();
    }
    return true;
}

bool BuddySession::TakenInDict(const std::string& entry)
{
    const std::vector<std::string> keys = EntryKeys(entry);
    Place place;
    // An array's number is where a new element goes, not a place taken.
    return !keys.empty() && !keys.back().empty() && Find(entry, place) && place.node
        && !place.node->isArray();
}

plistDict* BuddySession::ParentFor(const std::string& command, const std::string& entry, std::string& key)
{
    const std::vector<std::string> keys = EntryKeys(entry);
    if (keys.empty()) {
        Fail(FormatPattern(buddytext::kInvalidArguments, { command }));
        return nullptr;
    }
    for (const std::string& each : keys) {
        if (const std::string bad = NotXmlText(each); !bad.empty()) {
            Fail(FormatPattern(buddytext::kNotXml, { command, bad }));
            return nullptr;
        }
    }
    plistDict* node = &root();
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const int32_t at = ExactPosition(*node, keys[i]);
        if (at < 0 && !node->isArray()) {
            node = &node->LoadContainer(keys[i], false);
            modified_ = true;
            continue;
        }
        if (at < 0) {
            Fail(FormatPattern(buddytext::kDoesNotExist, { command, entry }));
            return nullptr;
        }
        if (!node->EntryAt(at).isContainer()) {
            Fail(FormatPattern(buddytext::kNotContainer, { command, entry }));
            return nullptr;
        }
        node = node->EntryAt(at).child();
    }
    key = keys.back();
    return node;
}

bool BuddySession::Put(const std::string& command, const std::string& entry, plistDict& node,
    const std::string& key, const plistDict& holder)
{
    int32_t position = -1;
    if (node.isArray()) {
        position = InsertPosition(node, key);
        if (position < 0)
            return Fail(FormatPattern(buddytext::kDoesNotExist, { command, entry }));
    } else if (ExactPosition(node, key) >= 0) {
        return Fail(FormatPattern(buddytext::kAlreadyExists, { command, entry }));
    }
    const plistDict::Entry& value = holder.EntryAt(0);
    if (value.isContainer())
        CopyEntries(*value.child(), node.LoadContainer(key, value.child()->isArray()));
    else
        node.LoadScalar(key, value.type(), value.value());
    if (node.isArray())
        MoveLastTo(node, position);
    modified_ = true;
    return true;
}

bool BuddySession::Print(const std::vector<std::string>& words)
{
    const std::string entry = words.size() > 1 ? words[1] : std::string();
    Place place;
    if (!Find(entry, place))
        return Fail(FormatPattern(buddytext::kDoesNotExist, { "Print", entry }));
    if (xml_) {
        std::string bytes;
        std::string why;
        const bool encoded = place.node ? EncodeEntry(*place.node, place.at, Format::Xml, false, bytes, why)
                                        : EncodeTree(root(), Format::Xml, false, bytes, why);
        if (!encoded)
            return Fail(why);
        output_.out.Write(bytes);
        return true;
    }
    output_.out.WriteLine(
        place.node ? BuddyValueOf(place.node->EntryAt(place.at)) : BuddyContainerText(root()));
    return true;
}

bool BuddySession::Set(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return Fail(FormatPattern(buddytext::kInvalidArguments, { "Set" }));
    const std::string& entry = words[1];
    Place place;
    if (!Find(entry, place))
        return Fail(FormatPattern(buddytext::kDoesNotExist, { "Set", entry }));
    if (!place.node || place.node->EntryAt(place.at).isContainer())
        return Fail(buddytext::kSetOnContainer);
    const plistDict::Entry& old = place.node->EntryAt(place.at);
    const std::string type(old.type());
    const std::string value = words.size() > 2 ? BuddyValueText(words[2]) : std::string();
    std::string stored;
    if (!BuddyScalarText(type, true, value, stored))
        return Fail(FormatPattern(buddytext::kBadValue, { "Set", type, value }));
    if (type == "string") {
        if (const std::string bad = NotXmlText(value); !bad.empty())
            return Fail(FormatPattern(buddytext::kNotXml, { "Set", bad }));
    }
    plistDict& node = *place.node;
    if (node.isArray()) {
        node.Remove(place.at);
        node.LoadScalar({}, type, stored);
        MoveLastTo(node, place.at);
    } else {
        node.LoadScalar(old.key(), type, stored);
    }
    modified_ = true;
    return true;
}

bool BuddySession::Add(const std::vector<std::string>& words)
{
    if (words.size() < 3)
        return Fail(FormatPattern(buddytext::kInvalidArguments, { "Add" }));
    const std::string& entry = words[1];
    BuddyType type;
    if (!ParseBuddyType(words[2], type))
        return Fail(FormatPattern(buddytext::kUnrecognizedType, { words[2] }));
    plistDict holder;
    holder.Clear(true);
    if (type.container) {
        holder.LoadContainer({}, type.isArray);
    } else {
        const bool given = words.size() > 3;
        const std::string value = given ? BuddyValueText(words[3]) : std::string();
        std::string stored;
        if (!BuddyScalarText(type.element, given, value, stored))
            return Fail(FormatPattern(buddytext::kBadValue, { "Add", words[2], value }));
        if (const std::string bad = type.element == "string" ? NotXmlText(value) : std::string();
            !bad.empty())
            return Fail(FormatPattern(buddytext::kNotXml, { "Add", bad }));
        holder.LoadScalar({}, type.element, stored);
    }
    if (TakenInDict(entry))
        return Fail(FormatPattern(buddytext::kAlreadyExists, { "Add", entry }));
    std::string key;
    plistDict* node = ParentFor("Add", entry, key);
    return node && Put("Add", entry, *node, key, holder);
}

bool BuddySession::Delete(const std::vector<std::string>& words)
{
    const std::string entry = words.size() > 1 ? words[1] : std::string();
    Place place;
    if (EntryKeys(entry).empty() || !Find(entry, place))
        return Fail(FormatPattern(buddytext::kDoesNotExist, { "Delete", entry }));
    if (place.node->isArray())
        place.node->Remove(place.at);
    else
        place.node->Remove(std::string_view(place.node->EntryAt(place.at).key()));
    modified_ = true;
    return true;
}

bool BuddySession::Copy(const std::vector<std::string>& words)
{
    if (words.size() < 3)
        return Fail(FormatPattern(buddytext::kInvalidArguments, { "Copy" }));
    Place source;
    if (!Find(words[1], source))
        return Fail(FormatPattern(buddytext::kDoesNotExist, { "Copy", words[1] }));
    // Copied aside first: a destination inside the source would otherwise grow while it is read.
    plistDict holder;
    if (source.node)
        Hold(source.node->EntryAt(source.at), holder);
    else
        HoldTop(root(), holder);
    if (EntryKeys(words[2]).empty() || TakenInDict(words[2]))
        return Fail(FormatPattern(buddytext::kAlreadyExists, { "Copy", words[2] }));
    std::string key;
    plistDict* node = ParentFor("Copy", words[2], key);
    return node && Put("Copy", words[2], *node, key, holder);
}

bool BuddySession::Merge(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return Fail(FormatPattern(buddytext::kInvalidArguments, { "Merge" }));
    const std::string file = BuddyValueText(words[1]);
    const std::string entry = words.size() > 2 ? words[2] : std::string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Fail(FormatPattern(buddytext::kMergeErrorReading, { file }));
    plist other { std::filesystem::path(file) };
    if (other.error() || other.incomplete() != plist::Incomplete::No)
        return Fail(FormatPattern(buddytext::kMergeErrorReading, { file }));
    Place place;
    if (!Find(entry, place))
        return Fail(FormatPattern(buddytext::kDoesNotExist, { "Merge", entry }));
    plistDict* target = place.node ? place.node->EntryAt(place.at).child() : &root();
    if (!target)
        return Fail(FormatPattern(buddytext::kNotContainer, { "Merge", entry }));
    const plistDict& from = other.root();
    if (!target->isArray() && from.isArray())
        return Fail(FormatPattern(buddytext::kMergeMismatch, { "Array", "Dict" }));
    plistDict holder;
    for (int32_t i = 0; i < from.count(); ++i) {
        const plistDict::Entry& each = from.EntryAt(i);
        if (!target->isArray() && ExactPosition(*target, each.key()) >= 0) {
            output_.out.WriteLine(FormatPattern(buddytext::kDuplicateSkipped, { each.key() }));
            continue;
        }
        Hold(each, holder);
        Put("Merge", entry, *target, target->isArray() ? std::string() : each.key(), holder);
    }
    return true;
}

bool BuddySession::Import(const std::vector<std::string>& words)
{
    if (words.size() < 3)
        return Fail(FormatPattern(buddytext::kInvalidArguments, { "Import" }));
    const std::string& entry = words[1];
    const std::string file = BuddyValueText(words[2]);
    std::string bytes;
    if (!plistfile::ReadWholeFile(file, bytes).read)
        return Fail(FormatPattern(buddytext::kImportErrorReading, { file }));
    std::string stored;
    BuddyScalarText("data", true, bytes, stored);
    plistDict holder;
    holder.Clear(true);
    holder.LoadScalar({}, "data", stored);
    Place existing;
    if (Find(entry, existing) && existing.node) {
        // Creates the entry, or sets it: what stood there goes.
        if (existing.node->isArray())
            existing.node->Remove(existing.at);
        else
            existing.node->Remove(std::string_view(existing.node->EntryAt(existing.at).key()));
    }
    std::string key;
    plistDict* node = ParentFor("Import", entry, key);
    return node && Put("Import", entry, *node, key, holder);
}

bool BuddySession::Clear(const std::vector<std::string>& words)
{
    BuddyType type { "dict", true, false };
    if (words.size() > 1 && !ParseBuddyType(words[1], type))
        return Fail(FormatPattern(buddytext::kUnrecognizedType, { words[1] }));
    if (!type.container)
        return Fail(buddytext::kClearScalar);
    // The document's header lines end with the top level's opening tag, so a new top level is a
    // new document text rather than a node changed in place.
    std::string text;
    const std::vector<std::string>& headers = plist::DefaultHeaders();
    for (size_t i = 0; i + 1 < headers.size(); ++i)
        text += headers[i] + "\n";
    text += type.isArray ? "<array>\n</array>\n</plist>\n" : "<dict>\n</dict>\n</plist>\n";
    document().LoadFromText(text);
    modified_ = true;
    return true;
}

} // namespace olv::plisttool
