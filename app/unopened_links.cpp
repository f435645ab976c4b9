#include "unopened_links.h"

#include "base/local_text.h"
#include "global_texts.h"
#include "to_front.h"
#include "tr.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace olv {
namespace {

constexpr LocalText kLinkNotOpened { "UnopenedLink", "kLinkNotOpened",
    "No browser or mail program took this address. Copy it and open it yourself:" };

// The longest address shown whole in the notice's text.
constexpr int kShownLength = 300;

} // namespace

void UnopenedLinkNotices::OpenUrl(const std::string& url, platform::UrlNotOpened notOpened)
{
    Inner().OpenUrl(url, [url, notOpened](const std::string& reason) {
        if (notOpened)
            notOpened(reason);
        // Told on the thread that waited for the tool: the notice is the window thread's.
        QPointer<QCoreApplication> application = QCoreApplication::instance();
        if (application)
            QMetaObject::invokeMethod(
                application, [url, reason] { ShowUnopenedLink(url, reason); }, Qt::QueuedConnection);
    });
}

void ShowUnopenedLink(const std::string& url, const std::string& reason)
{
    std::fprintf(stderr, "olvander: %s: %s\n", reason.c_str(), url.c_str());
    auto* notice = new QMessageBox(
        QMessageBox::Information, Tr(GlobalProperties::kAppName), Tr(kLinkNotOpened), QMessageBox::Ok);
    notice->setObjectName(QStringLiteral("UnopenedLinkNotice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    // A mail's link may carry a whole report: the notice shows its start, the details all of it.
    const QString address = QString::fromStdString(url);
    if (address.size() <= kShownLength) {
        notice->setInformativeText(address);
    } else {
        notice->setInformativeText(address.left(kShownLength) + QChar(0x2026));
        notice->setDetailedText(address);
    }
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notice->setWindowModality(Qt::NonModal);
    ShowAboveActiveWindow(*notice);
}

} // namespace olv
