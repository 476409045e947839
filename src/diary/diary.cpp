#include "diary/diary.h"

#include "diary/jsondoc.h"
#include "diary/story.h"
#include "platform/filebytes.h"
#include "platform/textcodec.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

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

// Whether bytes are a diary this program can add to: JSON whose root is an object.
bool readable(const std::string &bytes)
{
    JsonDoc doc;
    return doc.ParseText(bytes, JsonDoc::DoubleByteMode) && doc.GetTextAt("").starts_with('{');
}

// Moves a damaged diary out of the way under a name that tells when; false when it stays where it is.
bool keepAside(const fs::path &file, std::chrono::system_clock::time_point now)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = std::string("日记.损坏-") + stamp;
    fs::path aside = file.parent_path() / (stem + ".txt");
    for (int i = 2; fs::exists(aside) && i < 1000; ++i)
        aside = file.parent_path() / (stem + "-" + std::to_string(i) + ".txt");
    std::error_code error;
    fs::rename(file, aside, error);
    return !error;
}

// Writes text as the whole diary unless it is empty (a document that could not be written) or already
// what the file holds.
void save(const std::string &path, const std::string &text)
{
    if (text.empty() || FileBytes::read(path) == text)
        return;
    FileBytes::writeAtomic(path, text);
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
    FileBytes::removeInterruptedWrites(state.path);

    if (state.today.empty()) {
        // No date to write under (a time no text can hold): show the diary as it is, add nothing.
        LoadDiary(state);
        return;
    }
    std::optional<std::string> bytes = FileBytes::read(state.path);
    if (bytes && !readable(*bytes)) {
        if (!keepAside(state.path, now)) {
            // Never overwrite what the user may still want back: show what can be read, write nothing.
            LoadDiary(state);
            return;
        }
        bytes.reset();
    }
    if (!bytes) {
        JsonDoc doc;
        doc.NewDocument();
        for (int i = 1; i <= 2; ++i)
            setEntry(doc, i - 1, state.today, TextCodec::utf8ToGbk(StoryLine(i)),
                     TextCodec::utf8ToGbk("这是第" + std::to_string(i) + "条日常"));
        doc.SetIntegerAt(TextCodec::utf8ToGbk("主线下标"), 2);
        // Double-byte mode: a GBK character whose second byte is a backslash must stay one character.
        save(state.path, doc.Serialise(JsonDoc::DoubleByteMode));
    }
    LoadDiary(state);
    WriteTodayEntry(state);
}

bool LoadDiary(DiaryState &state)
{
    state.doc = std::make_shared<JsonDoc>();
    const std::optional<std::string> bytes = FileBytes::read(state.path);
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
    const std::string mainLine = n > 33 ? "待续........." : StoryLine(n + 1);
    const std::string daily =
        "这是第" + std::to_string(n + 1) + "条日常,但是作者还没想好文案,先放着,会写日常交互文案的可以私信我,么么叽";
    setEntry(*state.doc, n, state.today, TextCodec::utf8ToGbk(mainLine), TextCodec::utf8ToGbk(daily));
    save(state.path, state.doc->Serialise());
    LoadDiary(state);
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
