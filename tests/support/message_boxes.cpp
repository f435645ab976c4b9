#include "message_boxes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

namespace olv::test {

MessageBoxes::MessageBoxes()
{
    QCoreApplication::instance()->installEventFilter(this);
}

MessageBoxes::~MessageBoxes()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool MessageBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            texts_ << box->text();
            // Once its loop runs: the box is shown before its exec() waits.
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace olv::test
