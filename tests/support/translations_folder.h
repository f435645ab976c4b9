// The build's compiled translations, as the program finds them in its resources folder.
#pragma once

#include <QString>

namespace olv::test {

QString BuiltTranslations();

} // namespace olv::test
