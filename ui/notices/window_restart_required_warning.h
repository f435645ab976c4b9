// Window_RestartRequiredWarning: tells the user that the new start-up mode takes effect only
// after a restart. Shown once per run, right after the first switch has started.
#pragma once

#include "base/local_text.h"
#include "ui/widgets/single_instance.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace olv::restart_required_texts {
inline constexpr LocalText kST_RestartRequired { "Window_RestartRequiredWarning", "kST_RestartRequired",
    "Restart required" };
inline constexpr LocalText kST_RestartRequiredLong { "Window_RestartRequiredWarning",
    "kST_RestartRequiredLong",
    "Obviously a restart is required\rfor your Mac to start up \rin "
    "another mode." };
inline constexpr LocalText kPB_Ok { "Window_RestartRequiredWarning", "kPB_Ok", "OK" };
} // namespace olv::restart_required_texts

class Window_RestartRequiredWarning : public QDialog,
                                      public olv::SingleInstance<Window_RestartRequiredWarning> {
    Q_OBJECT
public:
    static constexpr int kWidth = 190;
    static constexpr int kHeight = 144;

    // The open notice (OpenInstance()), or a new one (not shown yet).
    static Window_RestartRequiredWarning& Instance();

    // The framework's plain show: an ordinary window, centred over the active one if any.
    static void ShowPlainly();

    void PB_Ok_Action();

    QLabel* ST_WarningShort;
    QLabel* ST_WarningLong;
    QPushButton* PB_Ok;

private:
    Window_RestartRequiredWarning();
};
