// The program's texts through Qt's translation system, and the running localization's language.
#pragma once

#include "ui/widgets/tr.h"

#include <QString>

namespace olv {

// Whether the running localization is `language` ("English", "German"), as the windows compare
// GlobalProperties.kLanguage: letter case does not count.
bool LanguageIs(const QString& language);

} // namespace olv
