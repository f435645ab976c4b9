// Handing a URL (web page or mailto) to the system.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace olv::platform {

// The longest URL OpenUrl hands over whole. Linux takes no single argument beyond 128 KiB
// (MAX_ARG_STRLEN); 4 KiB stay free for a launcher that puts the URL into a longer one.
constexpr size_t kLongestUrl = 124 * 1024;

// Opens `url` with the system's browser or mail client: `open` on macOS, `xdg-open` elsewhere,
// started without a shell. Returns as soon as the tool has started (or could not be started);
// the tool is waited for on a thread of its own, so a browser that keeps it running never
// holds the program up. Whether an application took the URL is not reported.
void OpenUrl(const std::string& url);

// Waits until every tool OpenUrl started has ended, at most `limit`; true when none runs.
// For tests, which read what the tool did.
bool WaitForUrlHandOvers(std::chrono::milliseconds limit);

} // namespace olv::platform
