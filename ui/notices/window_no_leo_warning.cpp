#include "window_no_leo_warning.h"

#include "app/tr.h"
#include "base/error_handling.h"
#include "sheet.h"
#include "ui/widgets/push_button.h"
#include "warning_texts.h"
#include "window_read_website.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <memory>

using namespace olv::no_leo_texts;

Window_NoLeoWarning::Window_NoLeoWarning(QWidget& mainWindow)
    : QDialog(&mainWindow, olv::SheetFlags())
{
    setObjectName(QStringLiteral("Window_NoLeoWarning"));
    setWindowTitle(olv::Tr(kST_UnsupportedOS));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);

    const olv::WarningTexts texts
        = olv::NewWarningTexts(this, kWidth, kST_UnsupportedOS, kST_UnsupportedOSlong, 70);
    ST_WarningShort = texts.shortText;
    ST_WarningLong = texts.longText;

    PB_Ok = olv::NewPushButton(this, "PB_Ok", olv::Tr(kPB_Ok), QRect(85, 125, kButtonWidth, 20),
        olv::ButtonRole::DefaultAndAutoDefault);
    connect(PB_Ok, &QPushButton::clicked, this, &Window_NoLeoWarning::PB_Ok_Action);
}

Window_NoLeoWarning& Window_NoLeoWarning::Instance(QWidget& mainWindow)
{
    return TheInstance([&mainWindow] { return new Window_NoLeoWarning(mainWindow); });
}

void Window_NoLeoWarning::ShowWithin()
{
    Window_ReadWebsite* first = Window_ReadWebsite::OpenInstance();
    if (first && first->isVisible() && first->parentWidget() == parentWidget()) {
        // Qt::SingleShotConnection is newer than the Qt here; the sheet shows itself once.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(first, &QDialog::finished, this, [this, connection] {
            disconnect(*connection);
            Present();
        });
        return;
    }
    Present();
}

void Window_NoLeoWarning::Present()
{
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
    if (const std::optional<QPoint> place = olv::SheetPlace(*this))
        move(*place);
    olv::ShowInFront(*this);
}

void Window_NoLeoWarning::Event_Open()
{
    olv::RunGuarded("Window_NoLeoWarning.Open", [this] {
        const int width = olv::LanguageIs(QStringLiteral("German")) ? kGermanWidth : kWidth;
        resize(width, height());
        PB_Ok->move(static_cast<int>((width - kButtonWidth) / 2.0), PB_Ok->y());
    });
}

void Window_NoLeoWarning::PB_Ok_Action()
{
    close();
}

void Window_NoLeoWarning::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The texts are anchored on both sides: they widen with the window.
    for (QLabel* text : { ST_WarningShort, ST_WarningLong }) {
        if (text)
            text->resize(event->size().width(), text->height());
    }
}
