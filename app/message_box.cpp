#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace olv {

void ShowMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace olv
