// The modal message box of the program: a text and an OK button.
#pragma once

#include <QString>

class QWidget;

namespace olv {

// Shows `text` modally over `parent` (or the application) and returns when the user has
// answered.
void ShowMessage(QWidget* parent, const QString& text);

} // namespace olv
