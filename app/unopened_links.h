// Links that no browser or mail program takes are not lost: the person is shown the address to
// copy, and standard error names why.
#pragma once

#include "platform/system.h"

#include <string>

namespace olv {

// Answers as `inner` does; a link it could not open is shown in a notice (object name
// "UnopenedLinkNotice") with the address as selectable text.
class UnopenedLinkNotices final : public platform::SystemDecorator {
public:
    using SystemDecorator::SystemDecorator;

    void OpenUrl(const std::string& url, platform::UrlNotOpened notOpened = nullptr) override;
};

// The notice itself, in front of the active window; not waited for.
void ShowUnopenedLink(const std::string& url, const std::string& reason);

} // namespace olv
