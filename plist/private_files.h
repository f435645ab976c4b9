// Files a save keeps beside a document for a moment. Each belongs to one process and says which:
// "." + the document's name (cut, with a hash of it, when too long for the system) + ".olv-" +
// process id + "-" + a unique part, with ".journal" behind
// the name of a finished copy that a save of a hard-linked file is copying into place. So a later
// save can tell and clear what a process that ended part-way left behind.
#pragma once

#include "base/file_descriptor.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace olv::plistfile {

struct PrivateFile {
    FileDescriptor fd;
    std::filesystem::path path;
};

// Creates a new, empty private file for `document` in `folder` (the document's own folder when
// empty) with the permissions `mode` (less the umask). fd invalid, with `why`, on failure.
PrivateFile CreatePrivateFile(const std::filesystem::path& document, mode_t mode, std::string& why,
    const std::filesystem::path& folder = {});

// The name a finished private file takes while it is copied into place.
std::filesystem::path JournalName(const std::filesystem::path& privateFile);

// The finished journal that a process which has ended left for `document`: the text its save was
// copying into place when it was cut off. Nothing when there is none, when it is not the caller's
// own (root's included), or when the document was written after it: that newer text wins.
std::optional<std::filesystem::path> DeadJournal(const std::filesystem::path& document);

// Clears what saves of `document` by processes that have ended left beside it: a finished journal
// DeadJournal would read is first copied into the document, then every such file is removed.
// Another user's journal is left alone.
void SweepDebris(const std::filesystem::path& document);

enum class CopyResult {
    Copied,
    NotStarted, // `target` is as it was: it could not be opened, or has no room for the text
    Failed, // `target` may hold part of the text
};

// Copies the whole content of the file open as `source` into `target` itself (every hard link of
// it sees the new content), then syncs it. The room is reserved first, so a full disk stops the
// copy before it writes anything. `source` is touched after each block written: see DeadJournal.
CopyResult CopyInPlace(int source, const std::filesystem::path& target, std::string& why);

} // namespace olv::plistfile
