/*
 * Measures how fast JsonDoc parses, writes and reads by path, using one generated GBK document.
 * The text is built once and shared by the benchmarks, so their figures describe the same bytes.
 * Parse and the round trip make a fresh document in each iteration, while the others parse once
 * before the timed loop and then time calls on the finished document.
 */
#include "diary/jsondoc.h"

#include "platform/textcodec.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// GetTextAtContainer reads entry 1999 by a literal path, the last index of 2000, so a smaller
// count would leave that path beyond the array.
constexpr int Entries = 2000;

// About 1 MB of compact GBK JSON shaped like the diary file: dated entries of Chinese text, a story
// index and a few settings. "昞" (0x95 0x5C) puts backslashes inside double-byte characters.
const std::string &diaryText()
{
    // Built on the first call. Callers reach it before their timed loops, so the construction is
    // not measured.
    static const std::string text = [] {
        const std::string paragraph = TextCodec::utf8ToGbk(
            "今天主人喂了我好多文件，我吃得饱饱的。下午在屏幕边上晒太阳，看见一只蝴蝶飞过任务栏。"
            "晚上主人很晚才睡，我陪着他写代码，偷偷记下了他的心情。昞明天也要加油！");
        std::string json = TextCodec::utf8ToGbk("{\"日记\":[");
        for (int i = 0; i < Entries; ++i) {
            if (i)
                json += ',';
            // The day stays within 10 to 29 and so has two digits: entry 25 gives 10 + 5 = 15. The
            // line break is written as a JSON escape, a backslash and an n.
            json += TextCodec::utf8ToGbk("{\"日期\":\"2024年05月") + std::to_string(10 + i % 20) +
                    TextCodec::utf8ToGbk("日\",\"序号\":") + std::to_string(i) +
                    TextCodec::utf8ToGbk(",\"内容\":\"") + paragraph + paragraph + paragraph + "\\n\"}";
        }
        json += TextCodec::utf8ToGbk("],\"主线下标\":2,\"心情\":80.5,\"完成\":true}");
        return json;
    }();
    return text;
}

void Parse(benchmark::State &state)
{
    const std::string &text = diaryText();
    for (auto _ : state) {
        JsonDoc doc;
        benchmark::DoNotOptimize(doc.ParseText(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(Parse)->Unit(benchmark::kMillisecond);

void Serialise(benchmark::State &state)
{
    JsonDoc doc;
    doc.ParseText(diaryText());
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Serialise());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(diaryText().size()));
}
BENCHMARK(Serialise)->Unit(benchmark::kMillisecond);

void ParseAndSerialise(benchmark::State &state)
{
    const std::string &text = diaryText();
    for (auto _ : state) {
        JsonDoc doc;
        doc.ParseText(text);
        std::string out = doc.Serialise();
        // The generated text has no optional white space, so writing it back has to give the same
        // bytes, not just equal values.
        if (out != text)
            state.SkipWithError("round trip changed the bytes");
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ParseAndSerialise)->Unit(benchmark::kMillisecond);

// Reads by path from the parsed document: a text near the end, an integer, the container count.
void GetTextAt(benchmark::State &state)
{
    JsonDoc doc;
    doc.ParseText(diaryText());
    const std::string prefix = TextCodec::utf8ToGbk("日记/");
    const std::string date = TextCodec::utf8ToGbk("/日期");
    const std::string content = TextCodec::utf8ToGbk("/内容");
    int i = 0;
    for (auto _ : state) {
        // 997 and 2000 share no factor, so every entry is visited before one repeats: 997, 1994,
        // 991 and so on. The index alternates between odd and even, which alternates dates and
        // contents.
        i = (i + 997) % Entries;
        benchmark::DoNotOptimize(doc.GetTextAt(prefix + std::to_string(i) + (i % 2 ? date : content)));
    }
}
BENCHMARK(GetTextAt);

void CountAt(benchmark::State &state)
{
    JsonDoc doc;
    doc.ParseText(diaryText());
    const std::string path = TextCodec::utf8ToGbk("日记");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.CountAt(path));
}
BENCHMARK(CountAt);

// A whole entry as JSON text (the container branch of GetTextAt).
void GetTextAtContainer(benchmark::State &state)
{
    JsonDoc doc;
    doc.ParseText(diaryText());
    const std::string path = TextCodec::utf8ToGbk("日记/1999");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.GetTextAt(path));
}
BENCHMARK(GetTextAtContainer);

} // namespace
