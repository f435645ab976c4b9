// What every broker runs as root in place of the tool itself: a clean environment and a small
// shell launcher. The launcher learns a secret of the run (a random token) as the first line of
// its input, and answers on the tool's stream with lines that only the holder of that token could
// write: whether the tool started, then, once it has ended, its exit status; the tool's output
// (standard output and error together) follows after that, so nothing the tool or a path prints
// can come before or pass for an answer. With an expected script, root writes the script's text
// into a folder of its own and runs that file; the user's file is never opened.
#pragma once

#include "privileged.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olv::platform {

// The search path of the elevated side; nothing else of the caller's environment reaches it.
inline constexpr char kElevatedPath[] = "/usr/bin:/bin:/usr/sbin:/sbin";

// How long the launcher lets the tool run before it kills it, and how long the caller waits for
// the launcher's end answer after the start (a little more).
inline constexpr std::chrono::seconds kElevatedToolLimit { OLV_ELEVATED_TOOL_LIMIT };
inline constexpr std::chrono::seconds kEndAnswerLimit { 45 };

// The launcher's text (platform/launcher.sh), for `sh -c`: $0 the tool, $1 the script's stand-in
// path ("" when none), $2 the script's text, then the tool's arguments. Those words, in order.
std::string_view LauncherText();
std::vector<std::string> LauncherArguments(
    const char* tool, char* const* arguments, const ExpectedScript* script);

// The command line, tool first, to run as root for `tool` and its null-terminated `arguments`.
std::vector<std::string> ElevatedCommand(
    const char* tool, char* const* arguments, const ExpectedScript* script);

// A fresh secret for one run: 32 hexadecimal digits from the system's random source.
std::string NewRunToken();

// Writes the token line to the launcher's input; false when it could not be written whole.
bool SendRunToken(int fd, const std::string& token);

enum class StartAnswer { Started, NotStarted, Ended, ReadFailed, Cancelled, TooMuchChatter };

// Reads the launcher's start answer from the tool's stream, byte by byte so that nothing after it
// is taken; lines before it (an agent's chatter) are skipped, up to a bound. It waits for the
// person at the dialog without a time limit, but gives up when `cancelFd` becomes readable
// (Cancelled) or when `gaveUp` says so (checked every 50 ms; answered as Ended). A refusal's
// reason, as the launcher words it, goes to `reason`.
StartAnswer ReadStartAnswer(int fd, const std::string& token, std::string* reason = nullptr,
    int cancelFd = -1, const std::function<bool()>& gaveUp = nullptr);

// Reads the end answer out of what the stream brings after the start: the bytes after it are the
// tool's output. Lines before it that are not the answer (a stray writer's) are dropped, up to a
// bound, past which the stream counts as garbled.
class EndAnswer {
public:
    explicit EndAnswer(std::string token);

    // The tool's output among `bytes`.
    std::string Take(std::string_view bytes);

    // The tool's exit status once the answer has come.
    std::optional<int> Status() const { return status_; }
    bool Garbled() const { return garbled_; }

private:
    std::string prefix_; // "TOKEN ended "
    std::string line_;
    size_t dropped_ = 0;
    std::optional<int> status_;
    bool garbled_ = false;
};

} // namespace olv::platform
