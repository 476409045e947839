/*
 * Picks the interface language from the system locale and loads the embedded English translator
 * when that locale is not Chinese.
 */
#include "platform/gui/uilanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool IsChineseUi(const QLocale &locale)
{
    // uiLanguages() puts LANGUAGE's first choice ahead of the LC_* and LANG locale.
    const QStringList languages = locale.uiLanguages();
    const QString first = languages.isEmpty() ? locale.name() : languages.first();
    // A prefix test, so "zh-Hans-CN" from uiLanguages() and "zh_CN" from name() both match.
    return first.startsWith(QLatin1String("zh"), Qt::CaseInsensitive);
}

bool InstallUiLanguage(QCoreApplication &app)
{
    if (IsChineseUi(QLocale::system()))
        return false;
    auto *english = new QTranslator(&app);
    if (!english->load(QStringLiteral(":/i18n/deskpet_en.qm"))) {
        delete english;
        return false;
    }
    QCoreApplication::installTranslator(english);
    return true;
}
