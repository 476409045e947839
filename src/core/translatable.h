#pragma once

#include <string>

// Texts the user sees that the rules make (a pet's line, a diary entry). The rules have no Qt: they keep
// the text in the source language (Chinese) and mark it with QT_TRANSLATE_NOOP(context, text), which is
// all lupdate needs to find it; the windows translate it under the same context when they show it, or
// hand the rules a TranslateText to call where the text is stored as shown (the diary).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// Returns the text in the language of the windows (UTF-8 in, UTF-8 out).
using TranslateText = std::string (*)(const char *context, const char *source);
