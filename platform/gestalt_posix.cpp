#include "gestalt.h"

#include "shell.h"

#include "base/exceptions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace olv::platform {
namespace {

using Version = SystemVersion;

// "10.6.8", "10.6" (10.6.0) or "10.10.5", as `sw_vers -productVersion` prints it.
std::optional<Version> ParseVersion(const std::string& text)
{
    Version v;
    int32_t* fields[] = { &v.major, &v.minor, &v.bugfix };
    size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    for (size_t i = 0; i < 3; ++i) {
        size_t start = pos;
        int32_t value = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && pos - start < 6)
            value = value * 10 + (text[pos++] - '0');
        if (pos == start)
            return i >= 2 ? std::optional<Version>(v) : std::nullopt;
        *fields[i] = value;
        if (pos >= text.size() || text[pos] != '.')
            return i >= 1 ? std::optional<Version>(v) : std::nullopt;
        ++pos;
    }
    return v;
}

std::optional<Version> Asked(const ShellStop* stop)
{
    // No shell is a system that does not answer, as the header promises; never an exception.
    std::string answer;
    try {
        answer = RunShellWithin("sw_vers -productVersion", {}, stop).output;
    } catch (const ShellNotAvailableException&) {
        return std::nullopt;
    }
    return ParseVersion(answer);
}

std::optional<int32_t> Answer(std::string_view selector, const ShellStop* stop)
{
    std::optional<Version> v = Asked(stop);
    if (!v)
        return std::nullopt;
    if (selector == "sys1")
        return v->major;
    if (selector == "sys2")
        return v->minor;
    if (selector == "sys3")
        return v->bugfix;
    if (selector == "sysv") {
        int32_t major = v->major % 100;
        return ((major / 10) << 12) | ((major % 10) << 8) | (std::min(v->minor, 9) << 4)
            | std::min(v->bugfix, 9);
    }
    return std::nullopt;
}

} // namespace

std::optional<SystemVersion> ProductVersion(const ShellStop* stop)
{
    return Asked(stop);
}

std::optional<int32_t> Gestalt(std::string_view selector)
{
    return Answer(selector, nullptr);
}

std::optional<int32_t> GestaltUnlessStopped(std::string_view selector, const ShellStop& stop)
{
    return Answer(selector, &stop);
}

} // namespace olv::platform
