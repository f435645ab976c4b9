#include "tr.h"

#include "global_texts.h"

namespace olv {

bool LanguageIs(const QString& language)
{
    return Tr(GlobalProperties::kLanguage).compare(language, Qt::CaseInsensitive) == 0;
}

} // namespace olv
