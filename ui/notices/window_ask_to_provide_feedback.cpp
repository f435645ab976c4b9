#include "window_ask_to_provide_feedback.h"

#include "app/global_texts.h"
#include "app/lifecycle.h"
#include "app/links.h"
#include "app/tr.h"
#include "feedback_mail.h"
#include "ui/main/background_jobs.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/static_text.h"
#include "window_shortcuts.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

Window_AskToProvideFeedback::Window_AskToProvideFeedback(
    olv::platform::System& system, olv::MachineForFeedback machine)
    : QDialog(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , system_(system)
    , machine_(std::move(machine))
{
    setObjectName(QStringLiteral("Window_AskToProvideFeedback"));
    setWindowTitle(olv::Tr(kWindow_Feedback));
    setSizeGripEnabled(false);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    olv::AddWindowShortcuts(*this);

    olv::TextStyle heading;
    heading.pixelSize = 24;
    heading.bold = true;
    heading.color = QColor(0x00, 0x40, 0x80);
    ST_WarningShort = olv::NewStaticText(
        this, "ST_WarningShort", olv::DisplayText(kST_UnknownModel), QRect(0, 20, 425, 37), heading);

    PB_Close = olv::NewPushButton(
        this, "PB_Close", olv::Tr(kPB_Close), QRect(20, 219, 100, 22), olv::ButtonRole::Plain);

    olv::TextStyle text;
    text.pixelSize = 16;
    ST_WarningLong = olv::NewStaticText(
        this, "ST_WarningLong", olv::DisplayText(kST_AskForFeedback), QRect(20, 71, 385, 127), text);

    PB_email = olv::NewPushButton(
        this, "PB_email", olv::Tr(kPB_email), QRect(305, 219, 100, 22), olv::ButtonRole::Default);

    setTabOrder(PB_Close, PB_email);
    anchors_.Add(ST_WarningShort, kWidth);
    anchors_.Add(ST_WarningLong, kWidth);

    connect(PB_email, &QPushButton::clicked, this, &Window_AskToProvideFeedback::PB_email_Action);
    connect(PB_Close, &QPushButton::clicked, this, &Window_AskToProvideFeedback::PB_Close_Action);
}

Window_AskToProvideFeedback& Window_AskToProvideFeedback::Instance(
    olv::platform::System& system, const olv::MachineForFeedback& machine)
{
    return TheInstance([&system, &machine] { return new Window_AskToProvideFeedback(system, machine); });
}

Window_AskToProvideFeedback::~Window_AskToProvideFeedback() = default;

// The system's version is asked away from the window's thread (its tool may hang for the shell's
// time limit); the mail goes and the program quits when the answers are in.
void Window_AskToProvideFeedback::PB_email_Action()
{
    if (asking_)
        return;
    olv::FeedbackFacts facts;
    facts.macModel = machine_.macModel;
    facts.kernelBootMode = machine_.kernelBootMode;
    facts.kernelMode = machine_.kernelMode;
    const std::string language = olv::Tr(GlobalProperties::kLanguage).toStdString();
    PB_email->setEnabled(false);
    asking_ = std::make_unique<olv::BackgroundJobs>(this);
    const olv::platform::ShellStop* stop = &asking_->StopHandle();
    olv::platform::System& system = system_;
    asking_->Start({ [&system, facts, language, stop]() mutable -> olv::BackgroundJobs::Result {
        olv::FillSystemVersion(facts, system, stop);
        return [&system, facts, language] {
            const std::string body = olv::FeedbackMailBody(language, facts);
            system.OpenUrl(olv::FeedbackMailUrl(olv::links::FeedbackAddress(), body));
            olv::Quit(0);
        };
    } },
        nullptr);
}

void Window_AskToProvideFeedback::PB_Close_Action()
{
    olv::Quit(0);
}

void Window_AskToProvideFeedback::Event_Close()
{
    olv::Quit(0);
}

void Window_AskToProvideFeedback::done(int result)
{
    QDialog::done(result);
    Event_Close();
}

void Window_AskToProvideFeedback::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    anchors_.Follow(event->size().width());
}
