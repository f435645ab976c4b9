// Help tags wrap at about 400 pixels in every language, where Qt alone would show each on one
// line across the screen.
#include "app/help_tags.h"
#include "app/translations.h"
#include "platform/system_fake.h"
#include "tests/support/main_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/translations_folder.h"
#include "ui/main/window_main.h"
#include "ui/main/window_main_texts.h"
#include "ui/widgets/canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using olv::kHelpTagWidth;
using olv::WrapHelpTag;

// Qt's help-tag label around the text: its margins and frame.
constexpr int kLabelExtra = 24;

int WidestLine(const QString& text, const QFont& font)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(line));
    return widest;
}

QWidget* ShownHelpTag()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Rests the pointer on `control` as far as the help tag is concerned; returns the tag shown.
QWidget* HoverOver(QWidget& control)
{
    QToolTip::hideText();
    const QPoint inside(control.width() / 2, control.height() / 2);
    QHelpEvent event(QEvent::ToolTip, inside, control.mapToGlobal(inside));
    QApplication::sendEvent(&control, &event);
    return ShownHelpTag();
}

TEST(WrapHelpTag, LinesStayWithinTheWidthAndKeepEveryWord)
{
    const QFont font = QToolTip::font();
    const struct {
        const char* name;
        QString text;
        int lines; // 0: more than one, however many
    } rows[] = {
        { "short", QStringLiteral("Contact Developer"), 1 },
        { "empty", QString(), 1 },
        { "long", QString::fromUtf8(olv::main_window_texts::kGB_MacCapableButNotSupported.english), 0 },
        { "own line breaks", QStringLiteral("first line\rsecond line\r\nthird\nfourth"), 4 },
        { "one long word", QString(200, QLatin1Char('x')), 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString wrapped = WrapHelpTag(row.text, font);
        EXPECT_LE(WidestLine(wrapped, font), kHelpTagWidth);
        if (row.lines > 0) {
            EXPECT_EQ(wrapped.count(QLatin1Char('\n')) + 1, row.lines) << wrapped.toStdString();
        } else {
            EXPECT_GT(wrapped.count(QLatin1Char('\n')), 0) << wrapped.toStdString();
        }
        QString words = row.text;
        words.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QString rejoined = wrapped;
        if (row.text.contains(QLatin1Char(' '))) {
            EXPECT_EQ(rejoined.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(), words.simplified());
        } else if (!row.text.contains(QLatin1Char('\r'))) {
            EXPECT_EQ(rejoined.remove(QLatin1Char('\n')), words);
        }
    }
}

TEST(WrapHelpTag, ALineFillsTheWidthBeforeItBreaks)
{
    const QFont font = QToolTip::font();
    const QString text = QString::fromUtf8(olv::main_window_texts::kGB_MacCapableButNotSupported.english);
    const QStringList lines = WrapHelpTag(text, font).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 1);
    // Each line but the last could not take the next word.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString next = lines[i + 1].section(QLatin1Char(' '), 0, 0);
        EXPECT_GT(QFontMetrics(font).horizontalAdvance(lines[i] + QLatin1Char(' ') + next), kHelpTagWidth)
            << lines[i].toStdString();
    }
}

class HelpTagsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam())
            german_.emplace(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
        window_ = std::make_unique<Window_Main>(system_, olv::test::AsAMac());
        window_->SetSupportedHelpTag(olv::Localized(olv::main_window_texts::kGB_MacCapableButNotSupported));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override { QToolTip::hideText(); }

    QString Language() const { return GetParam() ? QStringLiteral("de") : QStringLiteral("en"); }

    std::optional<olv::Translations> german_;
    olv::platform::FakeSystem system_;
    std::unique_ptr<Window_Main> window_;
};

TEST_P(HelpTagsTest, EveryTagOfTheMainWindowWrapsAtTheReadableWidth)
{
    olv::HelpTagWrapper wrapper(qApp);
    QWidget* controls[] = { window_->Canvas_Processor, window_->Canvas_EFI, window_->Canvas_KernelBootMode,
        window_->Canvas_KernelMode, window_->GB_Supported, window_->GB_Select_Startup_Mode,
        window_->PushButton1, window_->PushButton2 };
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_FALSE(control->toolTip().isEmpty());
        QWidget* tag = HoverOver(*control);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(QToolTip::text(), WrapHelpTag(control->toolTip(), QToolTip::font()));
        EXPECT_LE(tag->width(), kHelpTagWidth + kLabelExtra);
    }
    // The verdict's is the longest: several lines that use the width.
    QWidget* tag = HoverOver(*window_->GB_Supported);
    ASSERT_NE(tag, nullptr);
    EXPECT_GE(QToolTip::text().count(QLatin1Char('\n')), 2);
    EXPECT_GT(tag->width(), kHelpTagWidth * 3 / 4);
    olv::test::SaveScreenshotWithOverlays(*window_, { tag }, QStringLiteral("HelpTag_Verdict_") + Language());
}

TEST_P(HelpTagsTest, WithoutTheWrapperQtShowsOneLongLine)
{
    ASSERT_NE(HoverOver(*window_->GB_Supported), nullptr);
    EXPECT_EQ(QToolTip::text().count(QLatin1Char('\n')), 0);
    // Qt breaks it only on a screen narrower than the line (the offscreen one is 800 wide).
    EXPECT_GT(QFontMetrics(QToolTip::font()).horizontalAdvance(QToolTip::text()), 2 * kHelpTagWidth);
}

TEST_P(HelpTagsTest, AControlWithoutATagShowsItsParentsTag)
{
    olv::HelpTagWrapper wrapper(qApp);
    auto* plain = new QWidget(window_->GB_Supported);
    plain->setGeometry(5, 20, 20, 20);
    plain->show();
    ASSERT_NE(HoverOver(*plain), nullptr);
    EXPECT_EQ(QToolTip::text(), WrapHelpTag(window_->GB_Supported->toolTip(), QToolTip::font()));
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, HelpTagsTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "German" : "English"; });

} // namespace
