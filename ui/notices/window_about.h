// Window_About: the program's icon, name, version and copyright, centred on the main window.
// The icon, the name and the copyright are links; they answer the mouse like buttons.
#pragma once

#include "base/local_text.h"
#include "platform/system.h"
#include "ui/widgets/single_instance.h"

#include <QWidget>

class QLabel;

namespace olv {
class Canvas;
}

class Window_About : public QWidget, public olv::SingleInstance<Window_About> {
    Q_OBJECT
public:
    static constexpr int kWidth = 284;
    static constexpr int kHeight = 190;

    static constexpr olv::LocalText kVisitTheOLVWebsiteHelpTag { "Window_About", "kVisitTheOLVWebsiteHelpTag",
        "Click to visit the Olvander website." };
    // The program name's help tag; the name leads to the author's site.
    static constexpr olv::LocalText kVisitTheOLXWebsiteHelpTag { "Window_About", "kVisitTheOLXWebsiteHelpTag",
        "Click to visit the author's website." };

    // Builds the window; Event_Open runs when Show() first shows it. Its links go to `system`.
    explicit Window_About(olv::platform::System& system);
    ~Window_About() override;

    // The single instance: the open one (OpenInstance()), or a new one on `system`. Show() opens
    // it or brings it forward.
    static Window_About& Instance(olv::platform::System& system);
    void Show();

    // Centres the window on the main window (where there is none, it stays where it is).
    void Event_Open();
    // The same centring over any window frame.
    void CentreOn(const QRect& mainFrame);
    void ST_VersionNumber_Open();

    void Canvas_OLX_MouseEnter();
    void Canvas_OLX_MouseExit();
    bool Canvas_OLX_MouseDown();
    void Canvas_OLX_MouseUp(int x, int y);
    void ST_ProgramName_MouseEnter();
    void ST_ProgramName_MouseExit();
    bool ST_ProgramName_MouseDown();
    void ST_ProgramName_MouseUp(int x, int y);
    void ST_Copyright_MouseEnter();
    void ST_Copyright_MouseExit();
    bool ST_Copyright_MouseDown();
    void ST_Copyright_MouseUp(int x, int y);

    olv::Canvas* Canvas_OLX;
    QLabel* ST_ProgramName;
    QLabel* ST_VersionNumber;
    QLabel* ST_Copyright;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowIcon(bool pressed);
    void SetCopyrightLook(bool linkColor, bool bold);

    olv::platform::System& system_;
    bool opened_ = false;
};
