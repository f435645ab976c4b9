// Makes GlobalProperties.kLanguage answer another language's name for the life of the object,
// as a localization the program has no translation for would.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

namespace olv::test {

class LanguageOverride : public QTranslator {
public:
    explicit LanguageOverride(QString language)
        : language_(std::move(language))
    {
        QCoreApplication::installTranslator(this);
    }
    ~LanguageOverride() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char* context, const char*, const char* disambiguation, int) const override
    {
        if (qstrcmp(context, "GlobalProperties") == 0 && qstrcmp(disambiguation, "kLanguage") == 0)
            return language_;
        return QString();
    }
    bool isEmpty() const override { return false; }

private:
    QString language_;
};

} // namespace olv::test
