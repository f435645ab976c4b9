// Window_AskToProvideFeedback: the last window of a run on a Mac the model tables do not know.
// It asks for an e-mail with the machine's facts; every way out of it ends the application.
#pragma once

#include "app/notice_hooks.h"
#include "base/local_text.h"
#include "platform/system.h"
#include "ui/widgets/right_anchors.h"
#include "ui/widgets/single_instance.h"

#include <QDialog>

#include <memory>

namespace olv {
class BackgroundJobs;
}
class QLabel;
class QPushButton;

class Window_AskToProvideFeedback : public QDialog, public olv::SingleInstance<Window_AskToProvideFeedback> {
    Q_OBJECT
public:
    static constexpr int kWidth = 425;
    static constexpr int kHeight = 261;

    static constexpr olv::LocalText kWindow_Feedback { "Window_AskToProvideFeedback", "kWindow_Feedback",
        "Please send feedback" };
    static constexpr olv::LocalText kST_UnknownModel { "Window_AskToProvideFeedback", "kST_UnknownModel",
        "Unknown Status" };
    static constexpr olv::LocalText kST_AskForFeedback { "Window_AskToProvideFeedback", "kST_AskForFeedback",
        "The capabilities of your Mac model \rare not yet known to this app \r"
        "(though there might be a newer version)\r\rWould you please provide feedback\r"
        "if you are using the latest version?" };
    static constexpr olv::LocalText kPB_email { "Window_AskToProvideFeedback", "kPB_email", "Email Info" };
    static constexpr olv::LocalText kPB_Close { "Window_AskToProvideFeedback", "kPB_Close", "Close" };

    // `system` answers the system version for the mail and takes the mail; `machine` is what the
    // main window found.
    Window_AskToProvideFeedback(olv::platform::System& system, olv::MachineForFeedback machine);
    ~Window_AskToProvideFeedback() override;

    // The single instance: the open one (OpenInstance()), or a new one on `system` and `machine`.
    static Window_AskToProvideFeedback& Instance(
        olv::platform::System& system, const olv::MachineForFeedback& machine);

    // Hands the feedback mail to the system, then quits with status 0.
    void PB_email_Action();
    // Quits with status 0.
    void PB_Close_Action();
    // Quits with status 0.
    void Event_Close();

    QLabel* ST_WarningShort;
    QLabel* ST_WarningLong;
    QPushButton* PB_Close;
    QPushButton* PB_email;

    // Every way of closing the window (close box, Escape, Close Window) ends here.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    olv::platform::System& system_;
    olv::MachineForFeedback machine_;
    olv::RightAnchors anchors_;
    // Last: stopped and waited for before anything it delivers to goes.
    std::unique_ptr<olv::BackgroundJobs> asking_;
};
