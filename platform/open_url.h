// Handing a URL (web page or mailto) to the system.
#pragma once

#include <string>

namespace olv::platform {

// Opens `url` with the system's browser or mail client: `open` on macOS, `xdg-open` elsewhere,
// started without a shell and waited for. Whether an application took it is not reported.
void OpenUrl(const std::string& url);

} // namespace olv::platform
