#include "translations.h"

#include "tr.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace olv {
namespace {

std::string TranslateWithQt(const LocalText& text)
{
    return Tr(text).toStdString();
}

// "de_DE" looks for *_de_DE.qm first, then *_de.qm; per area the more specific one wins.
QStringList FilesFor(const QLocale& locale, const QDir& folder)
{
    const QString name = locale.name();
    QStringList suffixes { name };
    if (int cut = name.indexOf(QLatin1Char('_')); cut > 0)
        suffixes << name.left(cut);
    QStringList chosen;
    QStringList areas;
    for (const QString& suffix : suffixes) {
        const QString ending = QLatin1Char('_') + suffix + QLatin1String(".qm");
        const QStringList found = folder.entryList({ QLatin1Char('*') + ending }, QDir::Files, QDir::Name);
        for (const QString& file : found) {
            const QString area = file.left(file.size() - ending.size());
            if (areas.contains(area))
                continue;
            areas << area;
            chosen << folder.filePath(file);
        }
    }
    return chosen;
}

} // namespace

void RouteLocalizedThroughQt()
{
    InstallTranslator(TranslateWithQt);
}

QString TranslationsFolder(const std::filesystem::path& resources)
{
    return QString::fromStdString((resources / "translations").string());
}

Translations::Translations(const QLocale& locale, const QString& folder)
{
    RouteLocalizedThroughQt();
    for (const QString& file : FilesFor(locale, QDir(folder))) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(file) && QCoreApplication::installTranslator(translator.get())) {
            files_ << file;
            translators_.push_back(std::move(translator));
        }
    }
    if (files_.isEmpty())
        return;
    for (const QString& qtFolder : { folder, QLibraryInfo::path(QLibraryInfo::TranslationsPath) }) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder)
            && QCoreApplication::installTranslator(translator.get())) {
            qtFiles_ << translator->filePath();
            translators_.push_back(std::move(translator));
            break;
        }
    }
}

Translations::~Translations()
{
    for (const auto& translator : translators_)
        QCoreApplication::removeTranslator(translator.get());
}

} // namespace olv
