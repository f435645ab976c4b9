// The modal message box of the program: a text and an OK button.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace olv {

// Shows `text` modally over `parent` (or the application) and returns when the user has
// answered.
void ShowMessage(QWidget* parent, const QString& text);

// Tests receive the text instead of a box being shown. An empty hook shows boxes again.
using MessageHook = std::function<void(const QString& text)>;
void SetMessageHookForTests(MessageHook hook);

} // namespace olv
