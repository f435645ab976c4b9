// Window_ReadWebsite: the warning, shown at start as a sheet of the main window, to read the
// program's web page first. Its "Don't show again" box is the program's one preference; the
// box's state is stored and the preference file written whenever the sheet closes.
#pragma once

#include "base/local_text.h"
#include "platform/system.h"
#include "ui/widgets/right_anchors.h"
#include "ui/widgets/single_instance.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class Window_ReadWebsite : public QDialog, public olv::SingleInstance<Window_ReadWebsite> {
    Q_OBJECT
public:
    static constexpr int kWidth = 425;
    static constexpr int kHeight = 345;

    static constexpr olv::LocalText kST_Warning { "Window_ReadWebsite", "kST_Warning", "WARNING" };
    static constexpr olv::LocalText kST_ReadWebsite { "Window_ReadWebsite", "kST_ReadWebsite",
        "Before using this app\rit is strongly recommended\rthat you read the information\r"
        "provided on the website.\r\rI mean it." };
    static constexpr olv::LocalText kPB_Website { "Window_ReadWebsite", "kPB_Website", "Website" };
    static constexpr olv::LocalText kPB_Close { "Window_ReadWebsite", "kPB_Close", "Close" };
    static constexpr olv::LocalText kCB_DontShowAgain { "Window_ReadWebsite", "kCB_DontShowAgain",
        "Don't show again" };

    // Builds the sheet for `mainWindow`; the check box is set from the preference. The website
    // opens through `system`.
    Window_ReadWebsite(QWidget& mainWindow, olv::platform::System& system);
    // A sheet that goes away without having closed (its main window was destroyed under it)
    // still keeps the user's choice.
    ~Window_ReadWebsite() override;

    // The single instance: the open one (OpenInstance()), or a new one for `mainWindow`.
    static Window_ReadWebsite& Instance(QWidget& mainWindow, olv::platform::System& system);

    // Shows the sheet within its main window (on macOS a sheet, elsewhere a window-modal
    // dialog centred on it) and returns at once.
    void ShowWithin();

    void PB_Close_Action();
    void PB_Website_Action();
    void CB_Dont_Show_Again_Open();
    void CB_Dont_Show_Again_Close();

    QLabel* ST_WarningShort;
    QPushButton* PB_Close;
    QLabel* ST_WarningLong;
    QPushButton* PB_Website;
    QCheckBox* CB_Dont_Show_Again;

    // Every way of closing a dialog (Close, Escape, the close box, the window system) ends here.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    olv::platform::System& system_;
    olv::RightAnchors anchors_;
    bool stored_ = true; // nothing to store until the sheet has been shown
};
