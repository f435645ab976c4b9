// The system clipboard through Qt, for the platform layer's clipboard interface.
#pragma once

#include "platform/clipboard.h"

namespace olv::ui {

// Needs a QGuiApplication; install it with platform::InstallClipboard while one runs.
class QtClipboard : public platform::Clipboard {
public:
    std::string Text() const override;
    void SetText(const std::string& text) override;
};

} // namespace olv::ui
