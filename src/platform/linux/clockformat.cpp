#include "platform/clockformat.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace {

// The locale that decides time formats, read afresh from the environment as the C library does
// (Qt's own system locale is fixed at its first use in the process).
QLocale timeLocale()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return QLocale(name);
    }
    return QLocale::system();
}

} // namespace

namespace ClockFormat {

bool usesTwentyFourHourClock()
{
    // Qt writes the 12-hour form with an "AP"/"ap"/"A"/"a" marker; quoted text is literal.
    const QString format = timeLocale().timeFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return false;
    }
    return true;
}

} // namespace ClockFormat
