#include "translations_folder.h"

#include "app/translations.h"
#include "platform/folders.h"

namespace olv::test {

QString BuiltTranslations()
{
    return TranslationsFolder(platform::ResourcesFolder());
}

} // namespace olv::test
