// Window_NoLeoWarning: tells the user that nothing can be changed on a system older than
// Mac OS X 10.6. The OS-version probe shows it as a sheet of the main window; its width
// follows the localization, so that the longer German text fits.
#pragma once

#include "base/local_text.h"
#include "ui/widgets/single_instance.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace olv::no_leo_texts {
inline constexpr LocalText kST_UnsupportedOS { "Window_NoLeoWarning", "kST_UnsupportedOS", "Unsupported OS" };
// Five lines joined by carriage returns, the fourth empty.
inline constexpr LocalText kST_UnsupportedOSlong { "Window_NoLeoWarning", "kST_UnsupportedOSlong",
    "For changes to have any effect\ryou need to run\rMacOS X 10.6 or above.\r\rTherefore you can't make any "
    "changes." };
inline constexpr LocalText kPB_Ok { "Window_NoLeoWarning", "kPB_Ok", "OK" };
} // namespace olv::no_leo_texts

class Window_NoLeoWarning : public QDialog, public olv::SingleInstance<Window_NoLeoWarning> {
    Q_OBJECT
public:
    static constexpr int kWidth = 250; // as laid out; Event_Open sets the localization's width
    static constexpr int kGermanWidth = 300;
    static constexpr int kHeight = 165;
    static constexpr int kButtonWidth = 80;

    // The single instance: the open one (OpenInstance()), or a new one for `mainWindow`.
    static Window_NoLeoWarning& Instance(QWidget& mainWindow);

    // Shows the notice within its main window (a sheet on macOS, elsewhere a window-modal dialog
    // centred on it) and returns at once. While the read-website sheet is up, the notice
    // follows when that one closes: one sheet at a time.
    void ShowWithin();

    // Sizes the window for the localization and centres the button.
    void Event_Open();
    void PB_Ok_Action();

    QLabel* ST_WarningShort = nullptr;
    QLabel* ST_WarningLong = nullptr;
    QPushButton* PB_Ok = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit Window_NoLeoWarning(QWidget& mainWindow);
    void Present();

    bool opened_ = false;
};
