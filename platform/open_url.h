// Handing a URL (web page or mailto) to the system.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace olv::platform {

// The longest URL OpenUrl hands over whole. Linux takes no single argument beyond 128 KiB
// (MAX_ARG_STRLEN); 4 KiB stay free for a launcher that puts the URL into a longer one.
constexpr size_t kLongestUrl = 124 * 1024;

// Told why no application took a URL ("xdg-open could not be started: No such file or
// directory", "xdg-open ended with status 3"): at once, or later on the thread that waited for
// the tool.
using UrlNotOpened = std::function<void(const std::string& reason)>;

// Opens `url` with the system's browser or mail client: `open` on macOS, `xdg-open` elsewhere,
// started without a shell. Returns as soon as the tool has started (or could not be started);
// the tool is waited for on a thread of its own, so a browser that keeps it running never
// holds the program up. A tool that cannot be started or ends with a failure is told to
// `notOpened`.
void OpenUrl(const std::string& url, UrlNotOpened notOpened = nullptr);

// Waits until every tool OpenUrl started has ended, at most `limit`; true when none runs.
// For tests, which read what the tool did.
bool WaitForUrlHandOvers(std::chrono::milliseconds limit);

} // namespace olv::platform
