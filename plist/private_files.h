// Files a save keeps beside a document for a moment. Each belongs to one process and says which:
// "." + the document's name + ".olv-" + process id + "-" + a unique part, with ".journal" behind
// the name of a finished copy that a save of a hard-linked file is copying into place. So a later
// save can tell and clear what a process that ended part-way left behind.
#pragma once

#include "file_descriptor.h"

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
// copying into place when it was cut off. Nothing when there is none.
std::optional<std::filesystem::path> DeadJournal(const std::filesystem::path& document);

// Clears what saves of `document` by processes that have ended left beside it: a finished journal
// is first copied into the document, then every such file is removed.
void SweepDebris(const std::filesystem::path& document);

// Copies the whole content of the file open as `source` into `target` itself (every hard link of
// it sees the new content), then syncs it.
bool CopyInPlace(int source, const std::filesystem::path& target, std::string& why);

} // namespace olv::plistfile
