/*
 * Checks that the English translation is complete and gets used. scanSources() has lupdate collect
 * the marked texts into a temporary catalogue, and readTs() loads both that and the kept one under
 * the same (context, source) keys, so the first can be looked up in the second. A separate scan
 * searches the sources for Chinese literals that bypass translation. The remaining tests ask the
 * embedded .qm file for texts and check which locales keep Chinese.
 */
#include "behaviour/behaviour.h"
#include "diary/story.h"
#include "platform/gui/uilanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

struct Entry {
    QString translation;
    bool finished = false;
};
using Catalogue = std::map<std::pair<QString, QString>, Entry>; // (context, source) -> English

// A file that cannot be opened gives an empty catalogue without failing here; the tests notice by
// its size or by the first missing key. If a context holds the same source twice, the later entry
// wins.
Catalogue readTs(const QString &path)
{
    Catalogue out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        // Malformed XML also ends the loop, because atEnd() turns true on an error; the check
        // after the loop tells the two endings apart.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            // A context's name comes before its messages in the file, and a source before its
            // translation, so the remembered values belong to the translation read next.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // Texts may contain child elements, for example for control characters; without this
            // flag such an element would be a read error.
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            Entry entry;
            // A finished translation carries no type attribute. Whatever the attribute says,
            // unfinished or vanished, its presence means the text is not ready.
            entry.finished = type.isEmpty();
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            out[{context, source}] = entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(path) << ": " << qPrintable(xml.errorString());
    return out;
}

// What an English reader may still meet in Chinese: the character's name, and the names of stored files.
QString withoutAllowedChinese(QString text)
{
    for (const char *kept : {"澄禾若岚", "配置.ini", "日记.txt", "自定义角色", "音乐", "肚子"})
        text.remove(QString::fromUtf8(kept));
    return text;
}

// Besides the ideographs this covers CJK punctuation and the full-width forms, so a full-width
// comma left in an otherwise English sentence counts as Chinese. Kana lie outside the ranges.
bool hasChinese(const QString &text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(cjk);
}

// Every text the code marks today, found the way the translators find them: lupdate over the sources,
// and the story lines the diary writes.
Catalogue scanSources(const QTemporaryDir &work)
{
    // The story lines come from a function and not from marked literals, so a source file that
    // marks each of them is written for lupdate to read.
    QFile story(work.filePath(QStringLiteral("storylines.cpp")));
    EXPECT_TRUE(story.open(QIODevice::WriteOnly));
    for (int k = 1; k <= StoryLineCount(); ++k) {
        QString line = QString::fromStdString(StoryLine(k));
        if (line.isEmpty())
            continue;
        // Backslashes go first; the other way round, the backslash just put before a quote would
        // be doubled and the quote would end the literal early.
        line.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        story.write(QStringLiteral("QT_TRANSLATE_NOOP(\"Story\", \"%1\")\n").arg(line).toUtf8());
    }
    // Closing flushes the lines to disk before the other process reads them.
    story.close();
    const QString ts = work.filePath(QStringLiteral("scan.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(PET_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-source-language"), QStringLiteral("zh_CN"), QStringLiteral("-target-language"),
                   QStringLiteral("en"), QStringLiteral(PET_SOURCE_DIR), story.fileName(), QStringLiteral("-ts"), ts});
    // Up to two minutes. The scan starts from a new .ts file, so its entries have no translations
    // and only its keys are of use.
    EXPECT_TRUE(lupdate.waitForFinished(120000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().constData();
    return readTs(ts);
}

TEST(Translations, EveryMarkedTextHasAFinishedEnglishTranslation)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const Catalogue found = scanSources(work);
    const Catalogue kept = readTs(QStringLiteral(PET_TS_FILE));
    // The settings panel's texts, the tray menu and the story at least: a scan that finds nothing proves nothing.
    ASSERT_GT(found.size(), 100u);
    // The comparison goes one way: an entry kept for a text that is no longer in the sources is no
    // failure. A missing key ends the test at once, while unfinished or partly Chinese entries are
    // all listed.
    for (const auto &[key, unused] : found) {
        const auto at = kept.find(key);
        ASSERT_NE(at, kept.end()) << "no English for " << qPrintable(key.first) << ": " << qPrintable(key.second)
                                  << " (run scripts/update-translations and translate it)";
        EXPECT_TRUE(at->second.finished && !at->second.translation.isEmpty())
            << "unfinished: " << qPrintable(key.first) << ": " << qPrintable(key.second);
        EXPECT_FALSE(hasChinese(withoutAllowedChinese(at->second.translation)))
            << "Chinese left in " << qPrintable(key.first) << ": " << qPrintable(at->second.translation);
    }
}

// A Chinese text written as a plain literal never reaches the translation: only object names, style
// sheets, resource and file paths and the character's name may be written so.
TEST(Translations, NoChineseTextBypassesTheTranslation)
{
    // Matches within one line and stops at the first quote, so the captured text holds no quotes,
    // escaped or not.
    static const QRegularExpression literal(QStringLiteral("QStringLiteral\\(\"([^\"]*)\"\\)"));
    QDirIterator files(QStringLiteral(PET_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        int number = 0;
        // Splitting the raw bytes is sound in UTF-8, where a newline byte is never part of a
        // longer character.
        for (const QByteArray &bytes : file.readAll().split('\n')) {
            ++number;
            const QString line = QString::fromUtf8(bytes);
            if (line.contains(QLatin1String("setObjectName")))
                continue;
            for (auto it = literal.globalMatch(line); it.hasNext();) {
                const QString text = it.next().captured(1);
                // A leading slash or colon marks a file or resource path, and a brace marks a
                // style sheet.
                if (!hasChinese(text) || text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char(':')) ||
                    text.contains(QLatin1Char('{')))
                    continue;
                // Counted before the allowed names are taken out, so that the check at the end
                // proves the pattern still finds Chinese literals.
                ++seen;
                EXPECT_FALSE(hasChinese(withoutAllowedChinese(text)))
                    << qPrintable(files.filePath()) << ":" << number << ": " << qPrintable(text);
            }
        }
    }
    EXPECT_GT(seen, 0); // the character's name is written so in the program's description
}

// translate() returns an empty string for a text it does not know, so not being empty is the proof
// that an entry exists. The lookup needs the exact context and source text; a change to either in
// the code breaks it until the .qm file is rebuilt.
TEST(Translations, EmbeddedTranslationAnswersInEnglish)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/deskpet_en.qm")));
    EXPECT_EQ(english.translate("SettingsPanel", "饥饿值"), QStringLiteral("Satiety"));
    EXPECT_EQ(english.translate("TrayIcon", "分身+1"), QStringLiteral("Add a clone"));
    // The rules' own texts, under the contexts the windows translate them with.
    for (const int satiety : {1, 10, 20, 30, 40})
        EXPECT_FALSE(english.translate("PetLines", HungerLine(satiety)).isEmpty()) << satiety;
    for (int k = 1; k <= StoryLineCount(); ++k)
        EXPECT_FALSE(english.translate("Story", StoryLine(k).c_str()).isEmpty()) << "story line " << k;
}

// Traditional Chinese locales count as Chinese too, although the source texts are simplified. The
// plain C locale, which names no language, gets English.
TEST(Translations, ChineseLocalesKeepTheSourceTextsAndEveryOtherGetsEnglish)
{
    const std::pair<const char *, bool> cases[] = {
        {"zh_CN", true}, {"zh_TW", true}, {"zh_HK", true}, {"en_US", false}, {"de_DE", false}, {"ja_JP", false},
        {"C", false},
    };
    for (const auto &[name, chinese] : cases)
        EXPECT_EQ(IsChineseUi(QLocale(QString::fromLatin1(name))), chinese) << name;
}

} // namespace
