#pragma once

class QCoreApplication;
class QLocale;

// The language of the windows. The texts in the code are Chinese; a Chinese locale shows them as they are,
// any other locale gets the English translation embedded in the program. The locale is the one Qt reads
// from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
bool IsChineseUi(const QLocale &locale);

// Installs the English translation into app unless the system locale is Chinese. Returns whether English
// is in use. The translator lives as long as app.
bool InstallUiLanguage(QCoreApplication &app);
