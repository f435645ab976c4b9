#include "clipboard.h"

namespace olv::platform {

namespace {
Clipboard* installed = nullptr;
}

Clipboard& SystemClipboard()
{
    static MemoryClipboard fallback;
    return installed ? *installed : fallback;
}

Clipboard* InstallClipboard(Clipboard* clipboard)
{
    Clipboard* before = installed;
    installed = clipboard;
    return before;
}

} // namespace olv::platform
