/*
 * Keeps this run's preferences document in memory, together with a snapshot of the document as
 * this run last read or wrote it. LoadPreferences must come first: it reads the file and takes the
 * snapshot. SavePreferences then does a three-way merge under the file's edit lock. The file's
 * entries replace this run's wherever this run left them as they were in the snapshot. Entries
 * another process deleted are dropped unless this run changed them. The merged document is then
 * written and becomes the new snapshot. ReleasePreferences empties all three pieces of state.
 */
#include "olvander/plist/preferences.h"

#include "base/exceptions.h"
#include "file_lock.h"

#include <memory>

namespace olv::Preferences {
namespace {
std::filesystem::path g_preferenceFile;
std::unique_ptr<plist> g_prefs;
// The document as this run last read or wrote it: what this run changed is what differs from it.
std::unique_ptr<plist> g_base;

// Round-trips the document through its text so that the copy shares no nodes with `document`, and
// later edits to g_prefs cannot reach g_base.
std::unique_ptr<plist> Snapshot(const plist& document)
{
    auto copy = std::make_unique<plist>();
    copy->LoadFromText(document.ToText());
    return copy;
}

bool SameEntry(const plistDict::Entry& a, const plistDict::Entry& b);

bool SameNode(const plistDict& a, const plistDict& b)
{
    // Entries are compared by position, so the same entries in another order count as a change.
    if (a.isArray() != b.isArray() || a.count() != b.count())
        return false;
    for (int32_t i = 0; i < a.count(); ++i) {
        if (!SameEntry(a.EntryAt(i), b.EntryAt(i)))
            return false;
    }
    return true;
}

bool SameEntry(const plistDict::Entry& a, const plistDict::Entry& b)
{
    if (a.key() != b.key() || a.type() != b.type() || a.hasValue() != b.hasValue() || a.value() != b.value())
        return false;
    // Children are compared recursively through SameNode, so a change deep in a nested dictionary
    // marks the whole top-level entry as changed.
    return !a.child() || (b.child() && SameNode(*a.child(), *b.child()));
}

// Puts the file's entry `key` in place of this run's.
void TakeFromFile(plistDict& ours, plistDict& file, const std::string& key)
{
    const plistDict::Entry* mine = ours.Find(key);
    const plistDict::Entry* theirs = file.Find(key);
    // When both entries are scalars of the same type, Copy overwrites this run's entry where it
    // stands. Otherwise the old entry is removed first, so a container or an entry of another type
    // does not clash with it.
    if (mine && theirs && !mine->isContainer() && !theirs->isContainer() && mine->type() == theirs->type()) {
        file.Copy(key, &ours); // in place
        return;
    }
    if (mine)
        ours.Remove(std::string_view(key));
    file.Copy(key, &ours);
}

void Merge(plistDict& ours, const plistDict& base, plistDict& file)
{
    for (int32_t i = 0; i < file.count(); ++i) {
        const std::string key = file.EntryAt(i).key();
        const plistDict::Entry* mine = ours.Find(key);
        const plistDict::Entry* before = base.Find(key);
        // Here "changed" means differing from the snapshot. An entry present now but absent from
        // the snapshot was added here. One in the snapshot but absent now was removed here. An
        // entry absent from both is unchanged.
        const bool changedHere = mine ? !before || !SameEntry(*mine, *before) : before != nullptr;
        // When both sides changed a key, this run's value wins. An entry already equal to the
        // file's is left alone.
        if (!changedHere && !(mine && SameEntry(*mine, file.EntryAt(i))))
            TakeFromFile(ours, file, key);
    }
    // Walks backwards so that Remove does not shift entries still to be visited.
    for (int32_t i = ours.count() - 1; i >= 0; --i) {
        const std::string key = ours.EntryAt(i).key();
        const plistDict::Entry* before = base.Find(key);
        if (!file.Find(key) && before && SameEntry(ours.EntryAt(i), *before))
            ours.Remove(std::string_view(key)); // removed by the other process
    }
}

} // namespace

void LoadPreferences(const std::filesystem::path& folder)
{
    // Cleared before anything can throw, so a failed load leaves prefs() null rather than showing
    // the previous folder's document.
    g_prefs.reset(); // stays nil when the file cannot be read
    g_base.reset();
    if (folder.empty())
        throw NilObjectException("Preferences folder");
    g_preferenceFile = folder / kFileName;
    g_prefs = std::make_unique<plist>(g_preferenceFile);
    g_prefs->RequireDictRoot();
    g_base = Snapshot(*g_prefs);
}

void SavePreferences(FileMarks& marks)
{
    if (!g_prefs)
        throw NilObjectException("Preferences.prefs");
    // A first save may find no Preferences folder yet (a fresh ~/.config).
    std::error_code ec;
    std::filesystem::create_directories(g_preferenceFile.parent_path(), ec);
    {
        // The lock covers the read, the merge and the write, so no other save can land in between
        // and be overwritten.
        plistfile::EditLock lock(g_preferenceFile);
        if (std::filesystem::exists(g_preferenceFile, ec)) {
            plist onDisk(g_preferenceFile);
            onDisk.RequireDictRoot();
            // Merges only with a file that parsed fully. Otherwise this run's document is written
            // over it unchanged.
            if (!onDisk.error() && onDisk.incomplete() == plist::Incomplete::No)
                Merge(g_prefs->root(), g_base->root(), onDisk.root());
        }
        g_prefs->Save();
    }
    // Taken after the save, so the next merge measures this run's changes from what was just
    // written.
    g_base = Snapshot(*g_prefs);
    marks.SetCodes(g_preferenceFile, "TEXT", "ttxt");
}

void ReleasePreferences()
{
    g_prefs.reset();
    g_base.reset();
    g_preferenceFile.clear();
}

const std::filesystem::path& PreferenceFile()
{
    return g_preferenceFile;
}

plist* prefs()
{
    return g_prefs.get();
}

} // namespace olv::Preferences
