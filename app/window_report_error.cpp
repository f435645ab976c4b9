#include "window_report_error.h"

#include "base/error_handling.h"
#include "mail.h"
#include "tr.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/static_text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr olv::LocalText kWin_Title { "win_ReportError", "kWin_Title", "Report error" };
constexpr olv::LocalText kST_Sorry { "win_ReportError", "kST_Sorry",
    "Sorry, but an error occured. It should not happen but unfortunately it has. Please report what "
    "you were doing before the program fell over." };
constexpr olv::LocalText kPB_email { "win_ReportError", "kPB_email", "email" };

constexpr int kWidth = 523;
constexpr int kHeight = 312;

} // namespace

win_ReportError::win_ReportError(const QString& message, olv::platform::System& system)
    : QWidget(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowMinimizeButtonHint)
    , system_(system)
    , errorMessage_(message)
{
    setObjectName(QStringLiteral("win_ReportError"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(olv::Tr(kWin_Title));
    resize(kWidth, kHeight);
    // Only taller, never narrower or wider.
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, 32000);

    olv::TextStyle sorry;
    sorry.alignment = Qt::AlignLeft | Qt::AlignTop;
    ST_Sorry
        = olv::NewStaticText(this, "ST_Sorry", olv::DisplayText(kST_Sorry), QRect(20, 14, 483, 37), sorry);

    olv::TextStyle error = sorry;
    error.italic = true;
    error.color = QColor(0xFF, 0x00, 0x00);
    ST_ErrorMessage = olv::NewStaticText(
        this, "ST_ErrorMessage", QStringLiteral("Error Message"), QRect(20, 55, 483, 37), error);
    ST_ErrorMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    TA_Report = new QTextEdit(this);
    TA_Report->setObjectName(QStringLiteral("TA_Report"));
    TA_Report->setGeometry(20, 104, 483, 145);
    TA_Report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TA_Report->setTabChangesFocus(true);

    PB_email = olv::NewPushButton(
        this, "PB_email", olv::Tr(kPB_email), QRect(434, 272, 69, 20), olv::ButtonRole::Default);
    connect(PB_email, &QPushButton::clicked, this, &win_ReportError::PB_email_Action);

    ST_ErrorMessage_Open();
    TA_Report->setFocus();
}

void win_ReportError::ST_ErrorMessage_Open()
{
    ST_ErrorMessage->setText(errorMessage_);
}

void win_ReportError::PB_email_Action()
{
    olv::RunGuarded("win_ReportError.Controls.PB_email.Action", [this] {
        system_.OpenUrl(
            olv::ErrorReportMail(errorMessage_.toStdString(), TA_Report->toPlainText().toStdString()));
    });
}

void win_ReportError::resizeEvent(QResizeEvent* event)
{
    // The description grows with the window; the button keeps to the bottom right corner.
    const int grown = height() - kHeight;
    TA_Report->setGeometry(20, 104, width() - 40, 145 + grown);
    PB_email->move(width() - 20 - PB_email->width(), 272 + grown);
    QWidget::resizeEvent(event);
}

void win_ReportError::keyPressEvent(QKeyEvent* event)
{
    // Return reaches the window only where no control takes it: it presses the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PB_email->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
