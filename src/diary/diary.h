#pragma once

#include "core/diarystate.h"

#include <chrono>
#include <cstddef>
#include <string>

// The diary: one entry per calendar day on which the program starts, each with its date, the next
// line of the story ("主线"), a daily text ("日常") and the weather word. The file "日记.txt" in the
// bin folder is compact JSON in GBK: {"日记":[{"日期":..,"主线":..,"日常":..,"天气":"晴"},..],"主线下标":2}.
// Every write replaces the file atomically. Texts handed in and out here are UTF-8.

inline constexpr const char *DiaryFileName = "日记.txt";
// The largest diary file read: years of daily use come to a few hundred kilobytes.
inline constexpr std::size_t MaxDiaryBytes = 32u << 20;

// What LastEntryText and PageText return.
enum DiaryTextKind { DiaryDate = 0, DiaryMainLine = 1, DiaryDaily = 2 };

// One entry as the diary frame shows it, and which of its page buttons are offered: previous exactly
// when an older entry exists, next exactly when a newer one does.
struct DiaryPage {
    std::string date;
    std::string mainLine;
    std::string daily;
    bool previousVisible = false;
    bool nextVisible = false;
};

// Brings the diary up to date once at start-up: the file binDir/日记.txt is created with two entries
// (story lines 1 and 2) when missing, loaded, and today's entry written (appended on a new day,
// rewritten with the same values on a day that has one). todayUtf8 is today's date as the diary
// writes it ("2024年05月06日"). A file that is there but is not a diary this program can read and add to
// (no permission to read it, not a regular file, larger than MaxDiaryBytes, not JSON, entries not a list
// of objects) is never written over: it is kept aside as "日记.损坏-<now as yyyyMMdd-HHmmss>.txt" and a
// new diary is started; when it cannot be moved it is left untouched and the new diary lives in memory
// for the run (state.inMemory). A read-only diary is read and never written. Either is told to
// state.problems, as is a write that fails. An empty todayUtf8 (no date to be had)
// writes nothing and adds no entry.
void DiarySetUp(DiaryState &state, const std::string &binDir, const std::string &todayUtf8,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Reads the file into state.doc and decides state.entryIndex: the last entry's index when its date is
// today, else the entry count (a new entry comes next). False when the file is missing or not JSON
// (state.doc is then empty and the count 0). While the diary lives in memory the file is not read.
bool LoadDiary(DiaryState &state);

// Writes today's entry at state.entryIndex (story line entryIndex + 1, or "待续........." once the
// entries past the 34th) and saves the file (unless the diary lives in memory).
void WriteTodayEntry(DiaryState &state);

// Number of entries of the loaded diary.
int DiaryEntryCount(const DiaryState &state);

// Text of kind (DiaryTextKind) of the last entry; sets state.page to the last index. Other kinds give
// empty text.
std::string LastEntryText(DiaryState &state, int kind);
// Text of kind of the entry state.page.
std::string PageText(const DiaryState &state, int kind);

// The newest entry, as opening the diary shows it (state.page becomes the last index).
DiaryPage OpenLastPage(DiaryState &state);
// The entry step pages away from state.page (-1 previous, +1 next), kept within the entries.
DiaryPage TurnPage(DiaryState &state, int step);
