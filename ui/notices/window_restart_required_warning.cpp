#include "window_restart_required_warning.h"

#include "app/tr.h"
#include "notice_controls.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace olv::restart_required_texts;

namespace {

QPointer<Window_RestartRequiredWarning>& OpenNotice()
{
    static QPointer<Window_RestartRequiredWarning> notice;
    return notice;
}

QLabel* NewText(QWidget* parent, const char* name, const olv::LocalText& text, int top, int height)
{
    auto* label = new QLabel(olv::DisplayText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(0, top, Window_RestartRequiredWarning::kWidth, height);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

Window_RestartRequiredWarning::Window_RestartRequiredWarning()
    : QDialog(
        nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Window_RestartRequiredWarning"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(olv::Tr(kST_RestartRequired));
    setSizeGripEnabled(false);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);

    // The texts keep their place when the window is resized (anchored left and top).
    ST_WarningShort = NewText(this, "ST_WarningShort", kST_RestartRequired, 14, 25);
    QFont bold = QApplication::font();
    bold.setBold(true);
    ST_WarningShort->setFont(bold);

    ST_WarningLong = NewText(this, "ST_WarningLong", kST_RestartRequiredLong, 42, 50);
    QFont small = QApplication::font();
    small.setPixelSize(11); // the size the layout was drawn with: Mac points are pixels
    ST_WarningLong->setFont(small);

    PB_Ok = olv::NewPushButton(
        this, "PB_Ok", olv::Tr(kPB_Ok), QRect(55, 104, 80, 20), olv::ButtonRole::DefaultAndAutoDefault);
    connect(PB_Ok, &QPushButton::clicked, this, &Window_RestartRequiredWarning::PB_Ok_Action);
}

Window_RestartRequiredWarning& Window_RestartRequiredWarning::Instance()
{
    QPointer<Window_RestartRequiredWarning>& notice = OpenNotice();
    if (!notice)
        notice = new Window_RestartRequiredWarning();
    return *notice;
}

Window_RestartRequiredWarning* Window_RestartRequiredWarning::OpenInstance()
{
    return OpenNotice().data();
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
