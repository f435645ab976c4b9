# The launcher: what root runs, as `sh -c LAUNCHER TOOL STANDIN TEXT ARGUMENTS…` (the program on
# every system; the helper installed for polkit runs it the same way). platform/CMakeLists.txt makes
# a C++ header and the helper from this file; comment lines and blank lines are left out.
# Run as `sh -c LAUNCHER TOOL STANDIN TEXT ARGUMENTS…`: every argument arrives as a positional
# parameter and is expanded as a word, never parsed. The shell's own messages go nowhere: only
# the answers and, after them, the tool's output reach the stream.
#
# Signals that end a program (HUP, INT, TERM) are ignored by the launcher and the tool alike, so
# a caller that goes away never leaves the boot settings half written; a caller that has gone
# makes the last answer fail (PIPE), and the folder goes on every way out. Limits that the
# caller's processes had (file size, CPU time, memory, processes) are put back to root's own
# before anything is written. The tool runs beside a safety timer: whichever ends first ends the
# other, so neither outlives the launcher. The tool leads a process group of its own (POSIX sh
# cannot make one; perl is on every Mac and is essential to Debian), so what ends it ends all it
# started: a stuck `nvram` under the script is killed with the script.
exec 2>/dev/null
IFS= read -r token || exit 127
trap '' HUP INT TERM
dir=
trap '[ -z "$dir" ] || rm -rf "$dir"' EXIT
trap 'exit 141' PIPE
refuse() { printf '%s not started: %s\n' "$token" "$1"; exit 127; }
tool=$0 standin=$1 text=$2
shift 2
for limit in t f d m v l; do ulimit -$limit unlimited; done
ulimit -u unlimited || ulimit -p unlimited
ulimit -s 8192
[ "$(ulimit -n)" = unlimited ] || [ "$(ulimit -n)" -ge 1024 ] || ulimit -n 1024
for limit in t f d v; do
    [ "$(ulimit -$limit)" = unlimited ] || refuse "a limit set for the caller (ulimit -$limit $(ulimit -$limit)) cannot be lifted"
done
[ -f "$tool" ] && [ -x "$tool" ] || refuse "$tool is not a program"
[ -x /usr/bin/perl ] || refuse "/usr/bin/perl is missing"
umask 077
dir=$(mktemp -d /tmp/olvander.XXXXXX) || refuse "no private folder could be made in /tmp"
if [ -n "$standin" ]; then
    printf '%s' "$text" >"$dir/script" || refuse "the script could not be written"
    for argument; do
        shift
        if [ "$argument" = "$standin" ]; then set -- "$@" "$dir/script"; else set -- "$@" "$argument"; fi
    done
fi
: >"$dir/output" || refuse "the output could not be kept"
exec 3<&0 </dev/null
printf '%s started\n' "$token"
sleep @OLV_ELEVATED_TOOL_LIMIT@ </dev/null >/dev/null 3<&- &
timer=$!
(
    trap 'kill -KILL -$! $! 2>/dev/null; exit 137' USR1
    umask 022
    /usr/bin/perl -e 'setpgrp(0, 0); exec { $ARGV[0] } @ARGV; exit 127' "$tool" "$@" <&3 >"$dir/output" 2>&1 3<&- &
    wait $!
    status=$?
    trap '' USR1
    kill -KILL -$! 2>/dev/null
    kill -KILL "$timer"
    exit "$status"
) >/dev/null &
runner=$!
exec 3<&-
wait "$timer" && kill -USR1 "$runner"
wait "$runner"
status=$?
printf '%s ended %s\n' "$token" "$status"
cat "$dir/output"
exit "$status"
