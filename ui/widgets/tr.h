// Looking up the program's texts through Qt's translation system.
#pragma once

#include "base/local_text.h"

#include <QString>

namespace olv {

// The translation of `text` in the running localization, or its English default. The key is
// the text's class or module (the context) and its constant's name (the disambiguation).
QString Tr(const LocalText& text);

// `text` as a label shows it: the carriage returns that join the lines of some texts become
// line feeds.
QString DisplayText(const LocalText& text);

} // namespace olv
