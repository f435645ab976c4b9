// The widgets every window is built from: static texts as plain text unless asked, the push
// buttons' parts in answering Return, places given in window coordinates, right anchors, the
// pictures on a canvas, and the single-instance template.
#include "tests/support/label_checks.h"
#include "tests/support/temp_folder.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/group.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/right_anchors.h"
#include "ui/widgets/single_instance.h"
#include "ui/widgets/static_text.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using olv::test::LooksLike;

TEST(StaticText, ShowsItsTextAsItStandsUnlessTheCallerAsksForMarkup)
{
    QWidget window;
    const QString markup = QStringLiteral("<b>Model</b> &amp; <i>firmware</i>");
    olv::TextStyle plain;
    QLabel* shown = olv::NewStaticText(&window, "ST_Plain", markup, QRect(10, 20, 200, 40), plain);
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->objectName(), "ST_Plain");
    EXPECT_TRUE(LooksLike(shown,
        { QRect(10, 20, 200, 40), markup, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true }));

    olv::TextStyle rich;
    rich.format = Qt::RichText;
    QLabel* marked = olv::NewStaticText(&window, "ST_Rich", markup, QRect(10, 60, 200, 40), rich);
    EXPECT_EQ(marked->textFormat(), Qt::RichText);
}

TEST(StaticText, TakesTheStylesSizeWeightSlantColourAndAlignment)
{
    QWidget window;
    const int systemSize = QLabel(&window).font().pixelSize();
    const QColor themeText = QApplication::palette().color(QPalette::WindowText);
    struct Case {
        const char* name;
        olv::TextStyle style;
        int pixelSize;
        QColor color;
    };
    olv::TextStyle heading;
    heading.pixelSize = 24;
    heading.bold = true;
    heading.color = QColor(0x00, 0x40, 0x80);
    heading.alignment = Qt::AlignLeft | Qt::AlignTop;
    olv::TextStyle error;
    error.italic = true;
    error.color = QColor(0xFF, 0x00, 0x00);
    olv::TextStyle small;
    small.pixelSize = olv::kSmallSystemFontSize;
    const Case cases[] = {
        { "system size, theme colour", olv::TextStyle(), systemSize, themeText },
        { "heading", heading, 24, heading.color },
        { "error", error, systemSize, error.color },
        { "small", small, olv::kSmallSystemFontSize, themeText },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* label
            = olv::NewStaticText(&window, c.name, QStringLiteral("text"), QRect(0, 0, 100, 20), c.style);
        EXPECT_TRUE(LooksLike(label,
            { std::nullopt, std::nullopt, c.pixelSize, c.style.bold, c.color,
                c.style.alignment & Qt::AlignHorizontal_Mask }));
        EXPECT_EQ(label->font().italic(), c.style.italic);
        EXPECT_EQ(label->alignment(), c.style.alignment);
    }
}

TEST(StaticText, ALineTooWideShrinksItsFontDownToTheSmallestSizeOnly)
{
    QWidget window;
    olv::TextStyle large;
    large.pixelSize = 14;
    QLabel* fits
        = olv::NewStaticText(&window, "fits", QStringLiteral("Olvander"), QRect(0, 0, 244, 18), large);
    olv::FitOnOneLine(fits, olv::kSmallSystemFontSize);
    EXPECT_EQ(fits->font().pixelSize(), 14);

    QLabel* wide = olv::NewStaticText(
        &window, "wide", QStringLiteral("32- oder 64-Bit-Kernel-Olvander"), QRect(0, 0, 150, 18), large);
    olv::FitOnOneLine(wide, 12);
    EXPECT_LT(wide->font().pixelSize(), 14);
    EXPECT_GE(wide->font().pixelSize(), 12);

    QLabel* never
        = olv::NewStaticText(&window, "never", QString(200, QLatin1Char('W')), QRect(0, 0, 50, 18), large);
    olv::FitOnOneLine(never, olv::kSmallSystemFontSize);
    EXPECT_EQ(never->font().pixelSize(), olv::kSmallSystemFontSize);
}

TEST(PushButton, EachRoleAnswersReturnAsItSays)
{
    // In a dialog, where Qt makes every push button auto-default unless told otherwise.
    QDialog dialog;
    struct Case {
        olv::ButtonRole role;
        bool isDefault;
        bool autoDefault;
    };
    const Case cases[] = {
        { olv::ButtonRole::Plain, false, false },
        { olv::ButtonRole::Default, true, false },
        { olv::ButtonRole::DefaultAndAutoDefault, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        QPushButton* button
            = olv::NewPushButton(&dialog, "PB_Ok", QStringLiteral("OK"), QRect(55, 104, 80, 20), c.role);
        EXPECT_EQ(button->isDefault(), c.isDefault);
        EXPECT_EQ(button->autoDefault(), c.autoDefault);
        EXPECT_EQ(button->geometry(), QRect(55, 104, 80, 20));
        EXPECT_EQ(button->text(), "OK");
        EXPECT_EQ(button->objectName(), "PB_Ok");
    }
}

TEST(Group, AControlPlacedInWindowCoordinatesStandsThereInTheWindow)
{
    QWidget window;
    QGroupBox* group
        = olv::NewGroup(&window, "GB_Donations", QStringLiteral("Support"), QRect(393, 204, 220, 126));
    EXPECT_EQ(group->objectName(), "GB_Donations");
    EXPECT_EQ(group->title(), "Support");
    EXPECT_EQ(group->geometry(), QRect(393, 204, 220, 126));

    auto* button = new QPushButton(group);
    button->setGeometry(olv::InGroup(group, QRect(513, 297, 80, 20)));
    EXPECT_EQ(button->geometry(), QRect(120, 93, 80, 20));
    EXPECT_EQ(button->mapTo(&window, QPoint(0, 0)), QPoint(513, 297));
}

TEST(RightAnchors, ControlsKeepTheirDistanceToTheRightEdgeAndNeverGetANegativeWidth)
{
    QWidget window;
    window.resize(425, 300);
    auto* text = new QLabel(&window);
    text->setGeometry(20, 71, 385, 127); // 20 from the right edge
    olv::RightAnchors anchors;
    anchors.Add(text, 425);

    anchors.Follow(525);
    EXPECT_EQ(text->geometry(), QRect(20, 71, 485, 127));
    anchors.Follow(300);
    EXPECT_EQ(text->geometry(), QRect(20, 71, 260, 127));
    anchors.Follow(30);
    EXPECT_EQ(text->width(), 0);
}

TEST(Pictures, ACanvasShowsAKnownPictureByItsNameAndAnUnknownOneNamedByItsFile)
{
    olv::test::TempFolder resources;
    QPixmap drawn(64, 64);
    drawn.fill(Qt::darkBlue);
    ASSERT_TRUE(drawn.save(QString::fromStdString((resources / "Icon 64.jpg").string())));
    QWidget window;
    olv::Canvas* canvas = olv::NewCanvas(&window, "Canvas_OLX", QRect(110, 7, 64, 64));
    EXPECT_EQ(canvas->objectName(), "Canvas_OLX");
    EXPECT_EQ(canvas->geometry(), QRect(110, 7, 64, 64));
    EXPECT_EQ(canvas->focusPolicy(), Qt::NoFocus);

    struct Case {
        const char* fileName;
        const char* name;
        bool hasPicture;
        const char* description;
    };
    const Case cases[] = {
        { "icon 64.JPG", "Icon64", true, "Olvander" }, // letter case does not count
        { "Icon 64 pressed.jpg", "Icon64pressed", false, "Olvander" }, // known, but no file
        { "Nothing.png", "Nothing.png", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        olv::pictures::ShowPicture(*canvas, c.fileName, resources.path());
        EXPECT_EQ(canvas->PictureName(), c.name);
        EXPECT_EQ(canvas->HasPicture(), c.hasPicture);
        EXPECT_EQ(canvas->accessibleDescription(), c.description);
    }
}

// A window of the test's own, shown at most once at a time.
class OneAtATime : public QWidget, public olv::SingleInstance<OneAtATime> {
public:
    static OneAtATime& Instance(int tag, int& opened)
    {
        return TheInstance([tag] { return new OneAtATime(tag); }, [&opened](OneAtATime&) { ++opened; });
    }
    int tag;

private:
    explicit OneAtATime(int t)
        : tag(t)
    {
    }
};

TEST(SingleInstance, TheOpenWindowIsKeptUntilItClosesThenANewOneIsMade)
{
    int opened = 0;
    EXPECT_EQ(OneAtATime::OpenInstance(), nullptr);
    OneAtATime& first = OneAtATime::Instance(1, opened);
    EXPECT_EQ(OneAtATime::OpenInstance(), &first);
    EXPECT_TRUE(first.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(&OneAtATime::Instance(2, opened), &first) << "the open one, not a new one";
    EXPECT_EQ(first.tag, 1);
    EXPECT_EQ(opened, 1);

    first.show();
    first.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OneAtATime::OpenInstance(), nullptr) << "closing deleted it";

    OneAtATime& second = OneAtATime::Instance(3, opened);
    EXPECT_EQ(second.tag, 3);
    EXPECT_EQ(opened, 2);
    delete &second;
    EXPECT_EQ(OneAtATime::OpenInstance(), nullptr);
}

} // namespace
