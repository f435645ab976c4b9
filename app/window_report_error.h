// win_ReportError: tells the user that an error happened and lets them mail a report of it.
#pragma once

#include "platform/system.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class win_ReportError : public QWidget {
    Q_OBJECT
public:
    // A new window for one reported error; it deletes itself when closed. The report is mailed
    // through `system`.
    win_ReportError(const QString& message, olv::platform::System& system);

    QString ErrorMessage() const { return errorMessage_; }

    // PB_email: hands the report mail to the system's mail program; the window stays open.
    void PB_email_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ST_ErrorMessage_Open();

    olv::platform::System& system_;
    QString errorMessage_;
    QLabel* ST_Sorry;
    QLabel* ST_ErrorMessage;
    QTextEdit* TA_Report;
    QPushButton* PB_email;
};
