#include "window_restart_required_warning.h"

#include "app/tr.h"
#include "ui/widgets/push_button.h"
#include "warning_texts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using namespace olv::restart_required_texts;

Window_RestartRequiredWarning::Window_RestartRequiredWarning()
    : QDialog(
        nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Window_RestartRequiredWarning"));
    setWindowTitle(olv::Tr(kST_RestartRequired));
    setSizeGripEnabled(false);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);

    // The texts keep their place when the window is resized (anchored left and top).
    const olv::WarningTexts texts
        = olv::NewWarningTexts(this, kWidth, kST_RestartRequired, kST_RestartRequiredLong, 50);
    ST_WarningShort = texts.shortText;
    ST_WarningLong = texts.longText;

    PB_Ok = olv::NewPushButton(
        this, "PB_Ok", olv::Tr(kPB_Ok), QRect(55, 104, 80, 20), olv::ButtonRole::DefaultAndAutoDefault);
    connect(PB_Ok, &QPushButton::clicked, this, &Window_RestartRequiredWarning::PB_Ok_Action);
}

Window_RestartRequiredWarning& Window_RestartRequiredWarning::Instance()
{
    return TheInstance([] { return new Window_RestartRequiredWarning(); });
}

void Window_RestartRequiredWarning::ShowPlainly()
{
    Window_RestartRequiredWarning& notice = Instance();
    if (!notice.isVisible()) {
        QRect over;
        if (QWidget* active = QApplication::activeWindow(); active && active != &notice)
            over = active->frameGeometry();
        else if (QScreen* screen = QApplication::primaryScreen())
            over = screen->availableGeometry();
        if (over.isValid())
            notice.move(over.center() - QPoint(kWidth / 2, kHeight / 2));
    }
    notice.show();
    notice.raise();
    notice.activateWindow();
}

void Window_RestartRequiredWarning::PB_Ok_Action()
{
    close();
}
