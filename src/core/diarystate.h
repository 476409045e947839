#pragma once

#include "core/translatable.h"

#include <memory>
#include <string>

class FileProblems;
class JsonDoc;

// The diary as the program holds it between start-up and exit. Texts are the diary file's own bytes
// (GBK); the routines of diary/diary.h fill and read it.
struct DiaryState {
    std::shared_ptr<JsonDoc> doc; // the diary as last read from the file; none until the first load
    std::string path;             // the diary file: binDir + "/日记.txt" (UTF-8 path)
    std::string today;            // today's date as the diary writes it, e.g. "2024年05月06日" (GBK)
    int entryIndex = 0;           // index of the entry that belongs to today
    int page = 0;                 // index of the entry shown in the diary frame
    bool inMemory = false;        // the file is left alone for the rest of the run: doc is not written
    FileProblems *problems = nullptr; // where problems with the file are told (not owned); none: not told
    TranslateText translate = nullptr; // the language of a new entry; none: the source texts (Chinese)
};
