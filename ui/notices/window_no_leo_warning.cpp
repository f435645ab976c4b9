#include "window_no_leo_warning.h"

#include "app/tr.h"
#include "base/error_handling.h"
#include "notice_controls.h"
#include "sheet.h"
#include "window_read_website.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include <memory>

using namespace olv::no_leo_texts;

namespace {

QPointer<Window_NoLeoWarning> g_instance;

QLabel* NewText(
    QWidget* parent, const char* name, const olv::LocalText& text, int top, int height, const QFont& font)
{
    auto* label = new QLabel(olv::DisplayText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(0, top, Window_NoLeoWarning::kWidth, height);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // The theme's text colour: black in the standard theme, legible in a dark one.
    label->setFont(font);
    return label;
}

} // namespace

Window_NoLeoWarning::Window_NoLeoWarning(QWidget& mainWindow)
    : QDialog(&mainWindow, olv::SheetFlags())
{
    setObjectName(QStringLiteral("Window_NoLeoWarning"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(olv::Tr(kST_UnsupportedOS));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);

    QFont bold = QApplication::font();
    bold.setBold(true);
    ST_WarningShort = NewText(this, "ST_WarningShort", kST_UnsupportedOS, 14, 25, bold);
    QFont small = QApplication::font();
    small.setPixelSize(11); // the layout's size: a Mac point is a pixel
    ST_WarningLong = NewText(this, "ST_WarningLong", kST_UnsupportedOSlong, 42, 70, small);

    PB_Ok = olv::NewPushButton(this, "PB_Ok", olv::Tr(kPB_Ok), QRect(85, 125, kButtonWidth, 20),
        olv::ButtonRole::DefaultAndAutoDefault);
    connect(PB_Ok, &QPushButton::clicked, this, &Window_NoLeoWarning::PB_Ok_Action);
}

Window_NoLeoWarning& Window_NoLeoWarning::Instance(QWidget& mainWindow)
{
    if (!g_instance)
        g_instance = new Window_NoLeoWarning(mainWindow);
    return *g_instance;
}

Window_NoLeoWarning* Window_NoLeoWarning::OpenInstance()
{
    return g_instance.data();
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
