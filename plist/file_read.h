// Reading a file whole: a regular file only, with the reason when it cannot be read, and word
// when it changed while it was read.
#pragma once

#include "base/file_descriptor.h"
#include "olvander/plist/read_result.h"
#include "olvander/plist/text_buffer.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <time.h>

namespace olv::plistfile {

// The system's text for an errno value ("Permission denied", "Is a directory", ...).
std::string ReasonFor(int error);

// The modification and status-change times to the nanosecond, as the system keeps them.
timespec ModifiedAt(const struct stat& info);
timespec ChangedAt(const struct stat& info);
// Less than zero, zero or more than zero, as `a` is before, at or after `b`.
int CompareTimes(const timespec& a, const timespec& b);

// Opens a regular file for reading. What is not one (a directory, a named pipe, a device, a
// socket) is refused at once, before any open that could wait or have effects; `why` then says
// why, as it does when the open fails.
FileDescriptor OpenRegularFile(const std::filesystem::path& file, std::string& why);

// Reads a regular file whole into `out`. A file whose size, times or inode moved during the
// read, or whose name leads to another file after it, is read again; `changed` when it never
// held still.
WholeFile ReadWholeFile(const std::filesystem::path& file, TextBuffer& out);
WholeFile ReadWholeFile(const std::filesystem::path& file, std::string& out);

// The file begins with `prefix`.
bool BeginsWith(const std::filesystem::path& file, std::string_view prefix);

} // namespace olv::plistfile
