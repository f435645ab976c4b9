// Any file through the document: load it, ask every entry for every type, save it and load it
// again. Nothing may crash, hang or leak, and the saved file must load as the tree that was saved.
#include "olvander/plist/plist.h"
#include "plist/file_read.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// scripts/run-fuzzers names a scratch folder that it removes however the run ends; run by hand,
// the fuzzer makes its own, removed at a normal exit.
const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        if (const char* given = std::getenv("OLV_FUZZ_SCRATCH"))
            return std::filesystem::path(given);
        std::string name = (std::filesystem::temp_directory_path() / "olv-fuzz-document-XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return std::filesystem::path(name);
    }();
    return folder;
}

// Every typed getter on every scalar entry, and down into every container. The getters store
// nothing for keys that exist.
void AskEverything(olv::plistDict& node, int depth)
{
    for (int32_t i = 0; i < node.count(); ++i) {
        const olv::plistDict::Entry& entry = node.EntryAt(i);
        const std::string key = entry.key();
        if (entry.isContainer()) {
            if (depth < 64)
                AskEverything(*entry.child(), depth + 1);
            node.GetInteger(key);
            continue;
        }
        node.GetValue(key);
        node.GetInteger(key);
        node.GetDouble(key);
        node.GetBoolean(key, false);
        node.GetDate(key, olv::PlistDate {});
        node.GetColor(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = Folder() / "document.plist";
    {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(input.data(), static_cast<std::streamsize>(input.size()));
    }

    olv::plist document(file);
    // A text that is no property list is replaced by a well-formed document, so only a document
    // that loaded can be expected to load as itself; one not read whole is never saved.
    const bool loaded = !document.error();
    const bool whole = document.incomplete() == olv::plist::Incomplete::No;
    const int32_t entries = document.root().count();
    AskEverything(document.root(), 0);
    if (document.root().count() != entries)
        std::abort(); // a getter changed the tree
    document.Save();
    const std::string saved = document.ToText();
    std::error_code ec;
    std::filesystem::remove(file.string() + ".unreadable", ec);
    if (!whole) {
        std::string bytes;
        if (!olv::plistfile::ReadWholeFile(file, bytes).read || bytes != input) {
            std::fprintf(
                stderr, "a document not read whole was saved: %s\n", document.incompleteMessage().c_str());
            std::abort();
        }
    }

    if (!loaded || !whole)
        return 0;
    olv::plist reloaded(file);
    if (reloaded.error() || reloaded.ToText() != saved) {
        std::fprintf(stderr,
            "the saved file does not load as the saved tree\n--- saved:\n%s\n--- loaded:\n%s\n",
            saved.c_str(), reloaded.ToText().c_str());
        std::abort();
    }
    return 0;
}
