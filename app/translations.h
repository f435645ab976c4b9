// The compiled translations: every "<area>_<language>.qm" in the resources folder's
// "translations" folder that matches a locale.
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
    // "translations"); a locale without any gets the English defaults. Also routes the
    // GUI-free code's olv::Localized through Qt's lookup.
    explicit Translations(const QLocale& locale, const QString& folder = DefaultFolder());
    // Removes them again; olv::Localized keeps using Qt's lookup.
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The files that were installed, for diagnostics and tests.
    const QStringList& Files() const { return files_; }

    static QString DefaultFolder();

private:
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QStringList files_;
};

// Makes olv::Localized answer through Tr (idempotent).
void RouteLocalizedThroughQt();

} // namespace olv
