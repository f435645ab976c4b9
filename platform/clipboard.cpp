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

void InstallClipboard(Clipboard* clipboard)
{
    installed = clipboard;
}

} // namespace olv::platform
