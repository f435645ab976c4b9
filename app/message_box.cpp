#include "message_box.h"

#include "global_texts.h"
#include "tr.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace olv {
namespace {
MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}
} // namespace

void ShowMessage(QWidget* parent, const QString& text)
{
    if (Hook()) {
        Hook()(text);
        return;
    }
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(Tr(GlobalProperties::kAppName));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void SetMessageHookForTests(MessageHook hook)
{
    Hook() = std::move(hook);
}

} // namespace olv
