// The compiled translations: every "<area>_<language>.qm" in the resources folder's
// "translations" folder that matches a locale, and with them Qt's own texts in that language
// (shortcut names, context menus, standard buttons).
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <memory>
#include <vector>

class QTranslator;

namespace olv {

class Translations {
public:
    // Installs the translations for `locale` from `folder` (default: the resources folder's
    // "translations"); a locale without any gets the English defaults, Qt's texts included, so
    // no window mixes two languages. Qt's "qtbase" file is looked for in `folder` first, then
    // where Qt keeps its translations. Also routes the GUI-free code's olv::Localized through
    // Qt's lookup.
    explicit Translations(const QLocale& locale, const QString& folder = DefaultFolder());
    // Removes them again; olv::Localized keeps using Qt's lookup.
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The program's files that were installed, and Qt's, for diagnostics and tests.
    const QStringList& Files() const { return files_; }
    const QStringList& QtFiles() const { return qtFiles_; }

    static QString DefaultFolder();

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QStringList files_;
    QStringList qtFiles_;
};

// Makes olv::Localized answer through Tr (idempotent).
void RouteLocalizedThroughQt();

} // namespace olv
