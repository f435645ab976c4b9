#include "privileged_launcher.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace olv::platform {
namespace {

constexpr std::string_view kStartedMarker = "olvander: tool started\n";
constexpr std::string_view kNotStartedMarker = "olvander: tool not started\n";

// Both launchers run as `sh -c LAUNCHER TOOL …`: every argument arrives as a positional
// parameter and is expanded as a word, never parsed. Standard error joins the stream, so the
// broker's own error channel carries only what the authorization step says.
constexpr char kPlainLauncher[] = R"sh(exec 2>&1
if [ -f "$0" ] && [ -x "$0" ]; then printf 'olvander: tool started\n'; exec "$0" "$@"; fi
printf 'olvander: tool not started\n'; exit 127)sh";

// $0 tool, $1 owner, $2 expected text, $3 script, then the tool's arguments. The script is
// copied (at most one byte more than expected, never waiting on a FIFO for long) into a
// folder only root can reach, compared byte for byte, and the copy runs in its place: a file
// that the user's processes change after the check cannot reach root.
constexpr char kVerifyingLauncher[] = R"sh(exec 2>&1
tool=$0 owner=$1 expected=$2 script=$3
shift 3
dir=
refuse() {
    [ -z "$dir" ] || rm -rf "$dir"
    printf 'olvander: tool not started\n'
    exit 127
}
[ -f "$tool" ] && [ -x "$tool" ] || refuse
[ -f "$script" ] && [ ! -L "$script" ] || refuse
[ -n "$(find "$script" -prune -type f \( -user "$owner" -o -user 0 \) -print 2>/dev/null)" ] || refuse
umask 077
dir=$(mktemp -d /tmp/olvander.XXXXXX 2>/dev/null) || refuse
head -c $((${#expected} + 1)) <"$script" >"$dir/script" 2>/dev/null &
reader=$!
(sleep 5; kill -9 "$reader") </dev/null >/dev/null 2>&1 &
watchdog=$!
wait "$reader"
copied=$?
kill "$watchdog" 2>/dev/null
[ "$copied" -eq 0 ] || refuse
printf '%s' "$expected" >"$dir/expected" || refuse
cmp -s "$dir/script" "$dir/expected" || refuse
for argument; do
    shift
    if [ "$argument" = "$script" ]; then set -- "$@" "$dir/script"; else set -- "$@" "$argument"; fi
done
printf 'olvander: tool started\n'
"$tool" "$@"
status=$?
rm -rf "$dir"
exit "$status")sh";

} // namespace

std::vector<std::string> ElevatedCommand(
    const char* tool, char* const* arguments, const ExpectedScript* script)
{
    std::vector<std::string> command = { "/usr/bin/env", "-i", std::string("PATH=") + kElevatedPath,
        "/bin/sh", "-c", script ? kVerifyingLauncher : kPlainLauncher, tool };
    if (script) {
        command.push_back(std::to_string(script->owner));
        command.push_back(script->text);
        command.push_back(script->path);
    }
    for (char* const* argument = arguments; argument && *argument; ++argument)
        command.emplace_back(*argument);
    return command;
}

StartAnswer ReadStartAnswer(int fd)
{
    std::string tail;
    for (;;) {
        char c = 0;
        ssize_t n = read(fd, &c, 1);
        if (n == 0)
            return StartAnswer::Ended;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return StartAnswer::ReadFailed;
        }
        tail += c;
        if (tail.size() > kNotStartedMarker.size())
            tail.erase(0, tail.size() - kNotStartedMarker.size());
        const std::string_view seen = tail;
        auto endsWith = [&](std::string_view marker) {
            return seen.size() >= marker.size() && seen.substr(seen.size() - marker.size()) == marker;
        };
        if (endsWith(kStartedMarker))
            return StartAnswer::Started;
        if (endsWith(kNotStartedMarker))
            return StartAnswer::NotStarted;
    }
}

} // namespace olv::platform
