// The compiled translations: every "<area>_<language>.qm" in the resources folder's
// "translations" folder that matches a locale, and with them Qt's own texts in that language
// (shortcut names, context menus, standard buttons).
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

class QTranslator;

namespace olv {

class Translations {
public:
    // Installs the translations for `locale` from `folder` (the program's: TranslationsFolder); a
    // locale without any gets the English defaults, Qt's texts included, so
    // no window mixes two languages. Qt's "qtbase" file is looked for in `folder` first, then
    // where Qt keeps its translations. Also routes the GUI-free code's olv::Localized through
    // Qt's lookup.
    Translations(const QLocale& locale, const QString& folder);
    // Removes them again; olv::Localized keeps using Qt's lookup.
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The program's files that were installed, and Qt's, for diagnostics and tests.
    const QStringList& Files() const { return files_; }
    const QStringList& QtFiles() const { return qtFiles_; }

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QStringList files_;
    QStringList qtFiles_;
};

// The folder of the compiled translations in the resources folder `resources`.
QString TranslationsFolder(const std::filesystem::path& resources);

// Makes olv::Localized answer through Tr (idempotent).
void RouteLocalizedThroughQt();

} // namespace olv
