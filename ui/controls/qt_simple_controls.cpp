#include "qt_simple_controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace olv::ui {

std::string QtLineEditControl::Name() const
{
    return field_.objectName().toStdString();
}
std::string QtLineEditControl::Text() const
{
    return field_.text().toStdString();
}
void QtLineEditControl::SetText(const std::string& text)
{
    field_.setText(QString::fromStdString(text));
}

std::string QtPlainTextEditControl::Name() const
{
    return field_.objectName().toStdString();
}
std::string QtPlainTextEditControl::Text() const
{
    return field_.toPlainText().toStdString();
}
void QtPlainTextEditControl::SetText(const std::string& text)
{
    field_.setPlainText(QString::fromStdString(text));
}

std::string QtLabelControl::Name() const
{
    return label_.objectName().toStdString();
}
std::string QtLabelControl::Text() const
{
    return label_.text().toStdString();
}
void QtLabelControl::SetText(const std::string& text)
{
    label_.setText(QString::fromStdString(text));
}

std::string QtCheckableControl::Name() const
{
    return button_.objectName().toStdString();
}
bool QtCheckableControl::Value() const
{
    return button_.isChecked();
}

void QtCheckableControl::SetValue(bool value)
{
    // Qt will not uncheck the checked button of an exclusive group; a restored "off" must
    // still reach it.
    if (!value && button_.isChecked() && button_.autoExclusive()) {
        button_.setAutoExclusive(false);
        button_.setChecked(false);
        button_.setAutoExclusive(true);
        return;
    }
    button_.setChecked(value);
}

} // namespace olv::ui
