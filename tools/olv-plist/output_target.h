// Where a command's result goes: a file it replaces whole, or a stream. A target that names a
// stream ("-", /dev/stdout, /dev/stderr, /dev/fd/N) is written to that stream and never replaces
// the file the stream may stand for (`-o /dev/stdout >> log` appends to the log), and a target
// that is no regular file (/dev/null, a named pipe) is written as it is.
#pragma once

#include "tools/olv-plist/commands.h"

#include <functional>
#include <string>

namespace olv {
class TextOutputStream;
}

namespace olv::plisttool {

// The descriptor a target names as a stream: 1 for "-", /dev/stdout, /dev/fd/1 and
// /proc/self/fd/1, 2 for /dev/stderr and its like, N for /dev/fd/N; -1 for a file.
int StreamOf(const std::string& target);

// `a` and `b` name the same file (the same path, or the same inode).
bool SameFile(const std::string& a, const std::string& b);

// Writes `bytes` to `target` whole or not at all, as the library saves; the target's edit lock
// is taken unless the caller holds it (`locked`). False after saying why.
bool WriteResult(const std::string& target, const std::string& bytes, bool locked, Output& output);

// The same with what `write` writes, handed to the target as it comes, through a bounded buffer:
// a large result is never held whole. `write` returns the stream's ok().
bool WriteResult(const std::string& target, const std::function<bool(TextOutputStream&)>& write, bool locked,
    Output& output);

} // namespace olv::plisttool
