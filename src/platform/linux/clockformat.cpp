#include "platform/clockformat.h"

#include <QLocale>
#include <QString>

namespace ClockFormat {

bool usesTwentyFourHourClock()
{
    // Qt writes the 12-hour form with an "AP"/"ap"/"A"/"a" marker; quoted text is literal.
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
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
