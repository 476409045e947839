#include "diary/diary.h"

#include "core/fileproblems.h"
#include "diary/jsondoc.h"
#include "diary/story.h"
#include "platform/filebytes.h"
#include "platform/fileproblemkind.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// An entry is written in the language of its day and stays so: its texts are translated here, once.
std::string shown(const DiaryState &state, const char *context, const std::string &text)
{
    return state.translate ? state.translate(context, text.c_str()) : text;
}

std::string numbered(std::string text, int n)
{
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(n));
    return text;
}

std::string entryPath(int n, const char *member)
{
    return TextCodec::utf8ToGbk("日记/" + std::to_string(n) + "/" + member);
}

const char *memberOf(int kind)
{
    switch (kind) {
    case DiaryDate: return "日期";
    case DiaryMainLine: return "主线";
    case DiaryDaily: return "日常";
    default: return nullptr;
    }
}

std::string rawText(const DiaryState &state, int index, int kind)
{
    const char *member = memberOf(kind);
    if (!state.doc || !member)
        return {};
    return state.doc->GetTextAt(entryPath(index, member));
}

void setEntry(JsonDoc &doc, int n, const std::string &date, const std::string &mainLine, const std::string &daily)
{
    doc.SetTextAt(entryPath(n, "日期"), date);
    doc.SetTextAt(entryPath(n, "主线"), mainLine);
    doc.SetTextAt(entryPath(n, "日常"), daily);
    doc.SetTextAt(entryPath(n, "天气"), TextCodec::utf8ToGbk("晴"));
}

// Whether bytes are a diary this program can add to: JSON whose root is an object, with its entries (when
// there are any) in a list of objects. Anything else would lose what it holds to the first write.
bool diaryShaped(const std::string &bytes)
{
    JsonDoc doc;
    if (!doc.ParseText(bytes, JsonDoc::DoubleByteMode) || doc.KindAt("") != JsonDoc::Kind::Object)
        return false;
    const std::string entries = TextCodec::utf8ToGbk("日记");
    switch (doc.KindAt(entries)) {
    case JsonDoc::Kind::Nothing:
        return true;
    case JsonDoc::Kind::Array:
        break;
    default:
        return false;
    }
    const int count = doc.CountAt(entries);
    for (int i = 0; i < count; ++i)
        if (doc.KindAt(entries + "/" + std::to_string(i)) != JsonDoc::Kind::Object)
            return false;
    return true;
}


void report(const DiaryState &state, FileProblem::Kind kind, std::string keptAside = {})
{
    if (state.problems)
        state.problems->report({kind, state.path, std::move(keptAside)});
}

// Makes text the diary held (parsed as the file would be), and decides today's entry.
void adopt(DiaryState &state, const std::string &text)
{
    state.doc = std::make_shared<JsonDoc>();
    state.doc->ParseText(text, JsonDoc::DoubleByteMode);
    const int count = DiaryEntryCount(state);
    state.entryIndex = count > 0 && rawText(state, count - 1, DiaryDate) == state.today ? count - 1 : count;
}

// Writes text as the whole diary unless it is empty (a document that could not be written), already
// what the file holds, or the file is to be left alone. A file made read-only is left alone from then on.
void save(DiaryState &state, const std::string &text)
{
    if (text.empty() || state.inMemory || FileBytes::read(state.path, MaxDiaryBytes) == text)
        return;
    if (!FileBytes::writable(state.path)) {
        state.inMemory = true;
        report(state, FileProblem::Kind::ReadOnly);
        return;
    }
    if (const auto written = FileBytes::writeAtomic(state.path, text); written != FileBytes::WriteOutcome::Written)
        report(state, ProblemOfWrite(written));
}

DiaryPage pageAt(const DiaryState &state)
{
    const int count = DiaryEntryCount(state);
    DiaryPage page;
    page.date = PageText(state, DiaryDate);
    page.mainLine = PageText(state, DiaryMainLine);
    page.daily = PageText(state, DiaryDaily);
    page.previousVisible = state.page > 0;
    page.nextVisible = state.page < count - 1;
    return page;
}

} // namespace

void DiarySetUp(DiaryState &state, const std::string &binDir, const std::string &todayUtf8,
                std::chrono::system_clock::time_point now)
{
    state.path = (fs::path(binDir) / DiaryFileName).string();
    state.today = TextCodec::utf8ToGbk(todayUtf8);
    state.inMemory = false;
    FileBytes::removeInterruptedWrites(state.path);

    const FileBytes::ReadResult found = FileBytes::load(state.path, MaxDiaryBytes);
    const bool shaped = found.outcome == FileBytes::ReadOutcome::Read && diaryShaped(found.bytes);
    if (state.today.empty()) {
        // No date to write under (a time no text can hold): show the diary as it is, add nothing.
        if (shaped)
            adopt(state, found.bytes);
        return;
    }
    if (shaped) {
        adopt(state, found.bytes);
        WriteTodayEntry(state);
        return;
    }
    if (found.outcome != FileBytes::ReadOutcome::Missing) {
        // There, but not a diary we can read or add to: never written over. Moved aside when the
        // folder lets us, else left where it is while a new diary lives in memory for this run.
        std::string aside = FileBytes::keepAside(state.path, now);
        state.inMemory = aside.empty();
        report(state, ProblemOfRead(found.outcome), std::move(aside));
    }
    JsonDoc doc;
    doc.NewDocument();
    for (int i = 1; i <= 2; ++i)
        setEntry(doc, i - 1, state.today, TextCodec::utf8ToGbk(shown(state, "Story", StoryLine(i))),
                 TextCodec::utf8ToGbk(numbered(shown(state, "Diary", QT_TRANSLATE_NOOP("Diary", "这是第%1条日常")), i)));
    doc.SetIntegerAt(TextCodec::utf8ToGbk("主线下标"), 2);
    // Double-byte mode: a GBK character whose second byte is a backslash must stay one character.
    const std::string text = doc.Serialise(JsonDoc::DoubleByteMode);
    save(state, text);
    adopt(state, text);
    WriteTodayEntry(state);
}

bool LoadDiary(DiaryState &state)
{
    if (state.inMemory)
        return state.doc && state.doc->hasDocument();
    state.doc = std::make_shared<JsonDoc>();
    const std::optional<std::string> bytes = FileBytes::read(state.path, MaxDiaryBytes);
    const bool parsed = bytes && state.doc->ParseText(*bytes, JsonDoc::DoubleByteMode);
    const int count = DiaryEntryCount(state);
    state.entryIndex = count > 0 && rawText(state, count - 1, DiaryDate) == state.today ? count - 1 : count;
    return parsed;
}

void WriteTodayEntry(DiaryState &state)
{
    if (!state.doc || !state.doc->hasDocument())
        return;
    const int n = state.entryIndex;
    const std::string mainLine = n > 33 ? shown(state, "Diary", QT_TRANSLATE_NOOP("Diary", "待续........."))
                                        : shown(state, "Story", StoryLine(n + 1));
    const std::string daily = numbered(
        shown(state, "Diary", QT_TRANSLATE_NOOP("Diary", "这是第%1条日常,但是作者还没想好文案,先放着,"
                                                         "会写日常交互文案的可以私信我,么么叽")),
        n + 1);
    setEntry(*state.doc, n, state.today, TextCodec::utf8ToGbk(mainLine), TextCodec::utf8ToGbk(daily));
    const std::string text = state.doc->Serialise();
    save(state, text);
    adopt(state, text);
}

int DiaryEntryCount(const DiaryState &state)
{
    return state.doc ? state.doc->CountAt(TextCodec::utf8ToGbk("日记")) : 0;
}

std::string LastEntryText(DiaryState &state, int kind)
{
    state.page = DiaryEntryCount(state) - 1;
    return PageText(state, kind);
}

std::string PageText(const DiaryState &state, int kind)
{
    return TextCodec::gbkToUtf8(rawText(state, state.page, kind));
}

DiaryPage OpenLastPage(DiaryState &state)
{
    state.page = std::max(0, DiaryEntryCount(state) - 1);
    return pageAt(state);
}

DiaryPage TurnPage(DiaryState &state, int step)
{
    state.page = std::clamp(state.page + step, 0, std::max(0, DiaryEntryCount(state) - 1));
    return pageAt(state);
}
