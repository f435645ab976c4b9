// Every notice carries a title of its own, in the program's language: its message, the
// program's name or what it is for; none is "Untitled" or empty.
#include "app/message_box.h"
#include "app/translations.h"
#include "app/window_report_error.h"
#include "platform/system_fake.h"
#include "temporary_home.h"
#include "tests/support/screenshot.h"
#include "tests/support/translations_folder.h"
#include "ui/notices/window_about.h"
#include "ui/notices/window_ask_to_provide_feedback.h"
#include "ui/notices/window_no_leo_warning.h"
#include "ui/notices/window_read_website.h"
#include "ui/notices/window_restart_required_warning.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

struct TitleRow {
    const char* window;
    std::function<QWidget*(QWidget& main, olv::platform::System& system)> open; // owned by the caller
    const char* english;
    const char* german;
};

const TitleRow kRows[] = {
    { "Window_About",
        [](QWidget&, olv::platform::System& system) -> QWidget* { return new Window_About(system); },
        "About Olvander", "\u00dcber Olvander" },
    { "Window_ReadWebsite",
        [](QWidget& main, olv::platform::System& system) -> QWidget* {
            return new Window_ReadWebsite(main, system);
        },
        "32- or 64-bit Kernel Olvander", "32- oder 64-Bit-Kernel Olvander" },
    { "Window_NoLeoWarning",
        [](QWidget& main, olv::platform::System&) -> QWidget* {
            return &Window_NoLeoWarning::Instance(main);
        },
        "Unsupported OS", "Nicht unterst\u00fctztes System" },
    { "Window_RestartRequiredWarning",
        [](QWidget&, olv::platform::System&) -> QWidget* {
            return &Window_RestartRequiredWarning::Instance();
        },
        "Restart required", "Neustart erforderlich" },
    { "Window_AskToProvideFeedback",
        [](QWidget&, olv::platform::System& system) -> QWidget* {
            return new Window_AskToProvideFeedback(system, {});
        },
        "Please send feedback", "Bitte um R\u00fcckmeldung" },
    { "win_ReportError",
        [](QWidget&, olv::platform::System& system) -> QWidget* {
            return new win_ReportError(QStringLiteral("test"), system);
        },
        "Report error", "Fehler melden" },
};

class TitlesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam())
            german_.emplace(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
        main_.setObjectName(QStringLiteral("Window_Main"));
        main_.setGeometry(100, 50, 633, 350);
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    const char* Expected(const TitleRow& row) const { return GetParam() ? row.german : row.english; }
    QString Language() const { return GetParam() ? QStringLiteral("de") : QStringLiteral("en"); }

    olv::test::TemporaryHome home_;
    olv::platform::FakeSystem system_;
    std::optional<olv::Translations> german_;
    QWidget main_;
};

TEST_P(TitlesTest, EachNoticeIsTitledInTheProgramsLanguage)
{
    for (const TitleRow& row : kRows) {
        SCOPED_TRACE(row.window);
        QPointer<QWidget> notice = row.open(main_, system_);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->objectName(), row.window);
        EXPECT_EQ(notice->windowTitle(), QString::fromUtf8(Expected(row)));
        delete notice.data();
    }
}

TEST_P(TitlesTest, AMessageBoxIsTitledWithTheProgramsName)
{
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    olv::ShowMessage(&main_, QStringLiteral("A message"));
    EXPECT_EQ(title,
        QString::fromUtf8(GetParam() ? "32- oder 64-Bit-Kernel Olvander" : "32- or 64-bit Kernel Olvander"));
}

TEST_P(TitlesTest, ScreenshotsShowTheTitles)
{
    for (const char* name : { "Window_RestartRequiredWarning", "Window_NoLeoWarning" }) {
        for (const TitleRow& row : kRows) {
            if (qstrcmp(row.window, name) != 0)
                continue;
            QPointer<QWidget> notice = row.open(main_, system_);
            notice->show();
            olv::test::SaveScreenshotWithTitle(*notice, QStringLiteral("%1_title_%2").arg(name, Language()));
            delete notice.data();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InEachLanguage, TitlesTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "German" : "English"; });

} // namespace
