#include "message_box.h"

#include "global_texts.h"
#include "tr.h"

#include <QApplication>
#include <QMessageBox>

namespace olv {

void ShowMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(Tr(GlobalProperties::kAppName));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace olv
