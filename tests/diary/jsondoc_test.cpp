/*
 * Pins down how JsonDoc parses, reads, changes and writes JSON, both with flags 0, which demands
 * UTF-8, and in DoubleByteMode, where a GBK pair counts as one character. The tests fill a
 * document by parsing or with NewDocument, reach values through slash-separated paths and compare
 * the results, often the whole serialised text. Source literals are UTF-8, so tests of GBK content
 * pass them through gbk() first. The later groups use extreme nesting, long paths, surrogate
 * halves and long numbers, and expect an exact result or a refusal.
 */
#include "diary/jsondoc.h"

#include "platform/textcodec.h"

#include <gtest/gtest.h>

namespace {

std::string gbk(std::string_view utf8)
{
    return TextCodec::utf8ToGbk(utf8);
}

// "昞" in GBK: its second byte is the backslash.
const std::string BackslashPair = "\x95\x5C";

// Callers that leave out the flags get a double-byte document, so their non-ASCII text and paths
// must be GBK. A failed parse is recorded without stopping the test, which then goes on with the
// document the failure left.
JsonDoc parsed(std::string_view text, std::uint32_t flags = JsonDoc::DoubleByteMode)
{
    JsonDoc doc;
    EXPECT_TRUE(doc.ParseText(text, flags)) << text;
    return doc;
}

TEST(JsonDocRead, GetTextAtConvertsEveryType)
{
    JsonDoc doc = parsed(R"({"zero":0,"t":true,"f":false,"empty":"","null":null,"obj":{"a":[1,"x"]},)"
                         R"("half":26.5,"whole":20.0,"small":1e-20,"third":0.3333333333333333,)"
                         R"("min":-9223372036854775808,"max":18446744073709551615,"nul":"ab\u0000cd",)"
                         R"("arr":[true,{"k":null}]})",
                         0);
    // Missing places read as empty text, just as null does, so the text alone cannot tell them
    // apart. arr has two elements: arr/2 is past the end, arr/- is the place after the last, and
    // arr/01 is no index because of its leading zero. obj/a~2 has a tilde followed by neither 0
    // nor 1. Fractions keep 13 significant digits, and nul stops at its zero byte.
    struct Case {
        const char *path;
        const char *text;
    } cases[] = {
        {"zero", "0"},         {"t", "真"},           {"f", "假"},
        {"empty", ""},         {"null", ""},          {"missing", ""},
        {"obj", R"({"a":[1,"x"]})"},                  {"obj/a/1", "x"},
        {"obj/a", R"([1,"x"])"},                      {"half", "26.5"},
        {"whole", "20"},       {"small", "1e-20"},    {"third", "0.3333333333333"},
        {"min", "-9223372036854775808"},              {"max", "18446744073709551615"},
        {"nul", "ab"},         {"arr/0", "真"},       {"arr/1/k", ""},
        {"arr/2", ""},         {"arr/-", ""},         {"arr/01", ""},
        {"zero/x", ""},        {"obj/a~2", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(doc.GetTextAt(c.path), c.text) << c.path;
}

TEST(JsonDocRead, TrueAndFalseComeInTheDocumentsCodePage)
{
    // The default mode makes this a GBK document, so the same two words are expected in GBK here,
    // not in UTF-8 as with flags 0.
    JsonDoc doc = parsed(R"({"t":true,"f":false})");
    EXPECT_EQ(doc.GetTextAt("t"), gbk("真"));
    EXPECT_EQ(doc.GetTextAt("f"), gbk("假"));
}

TEST(JsonDocRead, CountAtCountsContainersOnly)
{
    JsonDoc doc = parsed(gbk(R"({"日记":[1,2,{"a":1,"b":2}],"s":"abc","n":5})"));
    EXPECT_EQ(doc.CountAt(gbk("日记")), 3);
    EXPECT_EQ(doc.CountAt(gbk("日记/2")), 2);
    // The empty path means the root, here an object with three members.
    EXPECT_EQ(doc.CountAt(""), 3);
    EXPECT_EQ(doc.CountAt("s"), 0);
    EXPECT_EQ(doc.CountAt("n"), 0);
    EXPECT_EQ(doc.CountAt(gbk("故事")), 0);

    JsonDoc other = parsed("{}");
    EXPECT_EQ(other.CountAt(gbk("日记")), 0);
    // A number as root holds nothing to count. It gives 0 like a missing path, so 0 does not prove
    // that a value is absent.
    JsonDoc scalarRoot = parsed("7");
    EXPECT_EQ(scalarRoot.CountAt(""), 0);
}

TEST(JsonDocRead, PathsUnescapeTildeTokens)
{
    // In a token ~1 stands for a slash and ~0 for a tilde, so a~1b/c~0d is the two names a/b and
    // c~d. A single slash separates two empty names, unlike the empty path, which is the root.
    JsonDoc doc = parsed(R"({"a/b":{"c~d":"x"},"":{"":"empty names"}})");
    EXPECT_EQ(doc.GetTextAt("a~1b/c~0d"), "x");
    EXPECT_EQ(doc.GetTextAt("/"), "empty names");
    EXPECT_EQ(doc.GetTextAt("a~1b/c~"), "");
}

// Each case starts from a new document, runs the writes in order and compares the whole output.
TEST(JsonDocWrite, SetWalkCreatesWhatIsMissing)
{
    struct Write {
        const char *path;
        const char *text; // nullptr: write the integer 2 instead
    };
    // The next token decides what a missing or scalar value turns into: a plain index makes an
    // array, anything else an object. An existing object stays and takes an index as a name, but
    // an existing array is replaced when a name comes. For a/b/0/c/1, the 0 makes b an array and
    // the 1 makes c an array with one null of padding.
    struct Case {
        const char *name;
        std::vector<Write> writes;
        const char *json;
    } cases[] = {
        {"index pads with null", {{"a/2", "x"}}, R"({"a":[null,null,"x"]})"},
        {"text replaced by object", {{"a", "t"}, {"a/b", "x"}}, R"({"a":{"b":"x"}})"},
        {"leading zero is a name", {{"a/01", "x"}}, R"({"a":{"01":"x"}})"},
        {"zero is an index", {{"a/0", "x"}}, R"({"a":["x"]})"},
        {"index equal to length appends", {{"a/0", "x"}, {"a/1", "y"}}, R"({"a":["x","y"]})"},
        {"existing element replaced", {{"a/0", "x"}, {"a/0", "y"}}, R"({"a":["y"]})"},
        {"dash appends to an array", {{"a/0", "x"}, {"a/-", "y"}, {"a/-", "z"}}, R"({"a":["x","y","z"]})"},
        {"dash on a new value is a name", {{"a/-", "x"}}, R"({"a":{"-":"x"}})"},
        {"index on an object is a name", {{"a/b", "x"}, {"a/0", "y"}}, R"({"a":{"b":"x","0":"y"}})"},
        {"name on an array replaces it", {{"a/0", "x"}, {"a/b", "y"}}, R"({"a":{"b":"y"}})"},
        {"index on a number replaces it", {{"a", nullptr}, {"a/1", "x"}}, R"({"a":[null,"x"]})"},
        {"members keep creation order", {{"z", "1"}, {"a", "2"}, {"m", nullptr}, {"z", "3"}}, R"({"z":"3","a":"2","m":2})"},
        {"escaped tokens", {{"a~1b/c~0d", "x"}}, R"({"a/b":{"c~d":"x"}})"},
        {"empty text", {{"a", ""}}, R"({"a":""})"},
        {"deep path", {{"a/b/0/c/1", "x"}}, R"({"a":{"b":[{"c":[null,"x"]}]}})"},
        {"empty path replaces the root", {{"", "x"}}, R"("x")"},
    };
    for (const Case &c : cases) {
        JsonDoc doc;
        // A JsonDoc that was only constructed holds no document and refuses writes, so this has to
        // come first.
        ASSERT_TRUE(doc.NewDocument());
        for (const Write &w : c.writes)
            EXPECT_TRUE(w.text ? doc.SetTextAt(w.path, w.text) : doc.SetIntegerAt(w.path, 2)) << c.name;
        EXPECT_EQ(doc.Serialise(0), c.json) << c.name;
    }
}

TEST(JsonDocWrite, DiaryShapedDocument)
{
    JsonDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    std::string date = gbk("2024年05月06日");
    EXPECT_TRUE(doc.SetTextAt(gbk("日记/0/日期"), date));
    // Index 1 equals the length left by the write before, so this appends a second entry without
    // padding.
    EXPECT_TRUE(doc.SetTextAt(gbk("日记/1/日期"), date));
    EXPECT_TRUE(doc.SetIntegerAt(gbk("主线下标"), 2));
    EXPECT_EQ(doc.CountAt(gbk("日记")), 2);
    EXPECT_EQ(doc.GetTextAt(gbk("日记/1/日期")), date);
    EXPECT_EQ(doc.GetTextAt(gbk("主线下标")), "2");
    // NewDocument leaves the mode at 0, so double-byte output is asked for explicitly.
    EXPECT_EQ(doc.Serialise(JsonDoc::DoubleByteMode),
              gbk(R"({"日记":[{"日期":"2024年05月06日"},{"日期":"2024年05月06日"}],"主线下标":2})"));
}

TEST(JsonDocWrite, RefusedWritesChangeNothing)
{
    JsonDoc doc = parsed(R"({"a":[1]})");
    // Taken before the refused writes to show that none leaves a half-built path: a walk that
    // created b before noticing the bad token c~ would change this text.
    const std::string before = doc.Serialise();
    EXPECT_FALSE(doc.SetTextAt("a~2", "x"));
    EXPECT_FALSE(doc.SetTextAt("b/c~", "x"));
    EXPECT_FALSE(doc.SetTextAt("a/99999999999", "x"));
    EXPECT_FALSE(doc.SetTextAt("b/c/123456789012345678901234567890", "x"));
    // The array has one element, so index 1 + MaxPadding needs exactly MaxPadding nulls and is the
    // last one accepted. With the old and the new element the length then becomes MaxPadding + 2.
    EXPECT_FALSE(doc.SetIntegerAt("a/" + std::to_string(1 + JsonDoc::MaxPadding + 1), 1));
    EXPECT_EQ(doc.Serialise(), before);
    EXPECT_TRUE(doc.SetIntegerAt("a/" + std::to_string(1 + JsonDoc::MaxPadding), 1));
    EXPECT_EQ(doc.CountAt("a"), static_cast<int>(JsonDoc::MaxPadding) + 2);
}

TEST(JsonDocDoubleByte, CompactGbkTextRoundTripsByteForByte)
{
    // Pairs whose second byte is a backslash or even a quote are one character each.
    const std::string text = gbk(R"({"日记":[{"日期":"2024年05月06日","内容":"小)") + BackslashPair + "\x81\"" +
                             gbk(R"(\n\"\\\u0001"}],"主线下标":2,"数":[-1.5,true,null]})");
    // The quote after 0x81 is the second half of a pair and does not end the string. The escapes
    // behind it are real ones and come back decoded from GetTextAt.
    JsonDoc doc = parsed(text);
    EXPECT_EQ(doc.Serialise(0), text);
    EXPECT_EQ(doc.GetTextAt(gbk("日记/0/内容")), gbk("小") + BackslashPair + "\x81\"\n\"\\\x01");
    // A container read as text is written as JSON again, so the control byte and the quote regain
    // their escapes while the pairs stay untouched.
    EXPECT_EQ(doc.GetTextAt(gbk("日记/0")), gbk(R"({"日期":"2024年05月06日","内容":"小)") + BackslashPair +
                                               "\x81\"" + R"(\n\"\\\u0001"})");
}

TEST(JsonDocDoubleByte, BackslashSecondByteEscapedOnlyInSingleByteMode)
{
    JsonDoc fresh;
    ASSERT_TRUE(fresh.NewDocument());
    ASSERT_TRUE(fresh.SetTextAt("k", BackslashPair));
    // With flags 0 the second byte counts as a backslash of its own and is doubled: 95 5C becomes
    // 95 5C 5C.
    EXPECT_EQ(fresh.Serialise(0), "{\"k\":\"\x95\\\\\"}");
    EXPECT_EQ(fresh.Serialise(JsonDoc::DoubleByteMode), "{\"k\":\"\x95\\\"}");

    JsonDoc read = parsed("{\"k\":\"" + BackslashPair + "\"}");
    EXPECT_EQ(read.GetTextAt("k"), BackslashPair);
    // Here the text was parsed in DoubleByteMode, and asking for flags 0 does not undo that: the
    // pair is still written without an extra backslash.
    EXPECT_EQ(read.Serialise(0), "{\"k\":\"" + BackslashPair + "\"}");
}

TEST(JsonDocDoubleByte, HighByteAtTheEndOfAStringIsWrittenAlone)
{
    JsonDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    // 0x95 would open a pair, but the string ends there, so the writer has no second byte to go
    // with it.
    ASSERT_TRUE(doc.SetTextAt("k", "x\x95"));
    std::string written = doc.Serialise(JsonDoc::DoubleByteMode);
    EXPECT_EQ(written, "{\"k\":\"x\x95\"}");
    // The quote after it would pair with it on reading, so such text does not read back.
    EXPECT_FALSE(JsonDoc().ParseText(written));
}

TEST(JsonDocEscapes, ControlBytesAreEscapedAndEscapesDecoded)
{
    JsonDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.SetTextAt("k", std::string("\b\t\n\f\r\"\\\x01\x1f/\x7f", 11)));
    const std::string expected = "{\"k\":\"\\b\\t\\n\\f\\r\\\"\\\\\\u0001\\u001F/\x7f\"}";
    EXPECT_EQ(doc.Serialise(0), expected);
    EXPECT_EQ(doc.Serialise(JsonDoc::DoubleByteMode), expected);

    for (std::uint32_t flags : {0u, static_cast<unsigned>(JsonDoc::DoubleByteMode)}) {
        // The last two escapes are a surrogate pair for one character. Escapes decode to UTF-8 in
        // both modes, which is why the expected text does not go through gbk().
        JsonDoc read = parsed(R"({"k":"\u4e2d\/\ud83d\ude00"})", flags);
        EXPECT_EQ(read.GetTextAt("k"), "中/😀") << flags;
    }
}

TEST(JsonDocParse, SingleByteModeRequiresUtf8)
{
    JsonDoc doc;
    // 0x95 is a UTF-8 continuation byte with no lead byte before it, so flags 0 must refuse the
    // text.
    EXPECT_FALSE(doc.ParseText("{\"k\":\"" + BackslashPair + "\"}", 0));
    EXPECT_TRUE(doc.ParseText(R"({"k":"中文"})", 0));
    EXPECT_EQ(doc.mode(), 0u);
    EXPECT_EQ(doc.Serialise(), R"({"k":"中文"})");
    // The same UTF-8 bytes also pass as double-byte text, because they pair off as E4 B8, AD E6
    // and 96 87 and leave the closing quote alone.
    EXPECT_TRUE(doc.ParseText(R"({"k":"中文"})"));
    EXPECT_EQ(doc.mode(), JsonDoc::DoubleByteMode);
}

TEST(JsonDocParse, FailedParseLeavesAnEmptyUsableDocument)
{
    // Among these are text after the root value, input ending inside a pair, a raw tab in a
    // string, an unknown escape and a trailing comma.
    const std::string bad[] = {"", "   ", "not json", "{", R"({"a":1} x)", R"({"a":"unterminated)",
                               "{\"a\":\"\x95", "{\"a\":\"tab\there\"}", R"({"a":"\q"})", "[1,]"};
    for (const std::string &text : bad) {
        // Starting from a filled document shows that a failed parse also drops the old content.
        JsonDoc doc = parsed(R"({"a":[1,2]})");
        EXPECT_FALSE(doc.ParseText(text)) << text;
        EXPECT_FALSE(doc.hasDocument());
        EXPECT_EQ(doc.GetTextAt("a"), "");
        EXPECT_EQ(doc.CountAt("a"), 0);
        EXPECT_EQ(doc.CountAt(""), 0);
        EXPECT_FALSE(doc.SetTextAt("a", "x"));
        EXPECT_FALSE(doc.SetIntegerAt("a", 1));
        EXPECT_EQ(doc.Serialise(), "");
        EXPECT_TRUE(doc.ParseText(R"({"b":true})"));
        EXPECT_EQ(doc.GetTextAt("b"), gbk("真"));
    }
    JsonDoc never;
    EXPECT_EQ(never.Serialise(), "");
    EXPECT_FALSE(never.SetTextAt("a", "x"));
    // ClearDocument yields a writable empty object even on a JsonDoc that never held a document.
    EXPECT_TRUE(never.ClearDocument());
    EXPECT_EQ(never.Serialise(), "{}");
}

TEST(JsonDocParse, NewDocumentStartsOverInSingleByteMode)
{
    // Parsed in DoubleByteMode first, so the 0 below shows that NewDocument resets the mode along
    // with the content.
    JsonDoc doc = parsed("{\"k\":\"" + BackslashPair + "\"}");
    ASSERT_TRUE(doc.NewDocument());
    EXPECT_EQ(doc.mode(), 0u);
    EXPECT_EQ(doc.Serialise(), "{}");
    EXPECT_EQ(doc.GetTextAt("k"), "");
}

} // namespace

namespace {

// Far deeper than any call stack holds one frame per level.
constexpr size_t HostileDepth = 400000;

std::string nestedArrays(size_t depth, bool closed)
{
    return std::string(depth, '[') + "\"x\"" + (closed ? std::string(depth, ']') : std::string());
}

// Each level adds five characters in front and one brace behind. The size checks below rely on
// these 6 characters per level.
std::string nestedObjects(size_t depth, std::string_view leaf = "1")
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += "{\"a\":";
    return text + std::string(leaf) + std::string(depth, '}');
}

TEST(JsonDocHostile, DeeplyNestedTextsAreReadWrittenAndWalkedWithoutCrashing)
{
    // The unclosed arrays fail only at the end of the text, with all levels open. The row of
    // braces fails at its second character, where a member name is due.
    struct Case {
        std::string text;
        bool parses;
    } cases[] = {
        {nestedArrays(HostileDepth, true), true},
        {nestedObjects(HostileDepth), true},
        {nestedArrays(HostileDepth, false), false},
        {std::string(HostileDepth, '{'), false},
    };
    for (const Case &c : cases) {
        for (std::uint32_t flags : {0u, static_cast<std::uint32_t>(JsonDoc::DoubleByteMode)}) {
            JsonDoc doc;
            // Only the first 12 characters go into the message, as the whole text is hundreds of
            // thousands long.
            ASSERT_EQ(doc.ParseText(c.text, flags), c.parses) << c.text.substr(0, 12);
            if (!c.parses) {
                EXPECT_FALSE(doc.hasDocument());
                continue;
            }
            EXPECT_EQ(doc.Serialise(), c.text);
            // The first level's content is the whole text without its outer brackets.
            const std::string inner = doc.GetTextAt(c.text[0] == '[' ? "0" : "a");
            EXPECT_EQ(inner.size(), c.text.size() - (c.text[0] == '[' ? 2 : 6));
            EXPECT_EQ(doc.CountAt(""), 1);
        }
    }
}

TEST(JsonDocHostile, AVeryLongPathBuildsADocumentThatCanBeWrittenAndReadBack)
{
    std::string path = "a";
    // Starts at 1 because path already holds the first name, giving HostileDepth names to match
    // nestedObjects below.
    for (size_t i = 1; i < HostileDepth; ++i)
        path += "/a";
    JsonDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.SetTextAt(path, "end"));
    EXPECT_EQ(doc.GetTextAt(path), "end");
    const std::string text = doc.Serialise();
    EXPECT_EQ(text, nestedObjects(HostileDepth, "\"end\""));
    JsonDoc again;
    ASSERT_TRUE(again.ParseText(text));
    EXPECT_EQ(again.GetTextAt(path), "end");
    EXPECT_EQ(again.GetTextAt("a").size(), text.size() - 6);
}

} // namespace

namespace {

// Text whose \u escapes spell a lone surrogate half would give bytes that are not UTF-8, written out as
// a document that no longer parses: such text is not parsed in single-byte mode.
TEST(JsonDocHostile, LoneSurrogateEscapesAreRefusedInSingleByteMode)
{
    // The refused texts have a low half alone, a high half in a member name and a high half
    // followed by an ordinary letter. The last text has a proper pair and must survive being
    // written and parsed again.
    struct Case {
        const char *text;
        bool parses;
    } cases[] = {
        {R"(["Z\ude00"])", false},
        {R"({"\udbff":1})", false},
        {R"(["a\ud800b"])", false},
        {R"(["\ud83d\ude00 \u4e2d \u00e9 \u0000"])", true},
    };
    for (const Case &c : cases) {
        JsonDoc doc;
        EXPECT_EQ(doc.ParseText(c.text, 0), c.parses) << c.text;
        if (c.parses) {
            JsonDoc again;
            EXPECT_TRUE(again.ParseText(doc.Serialise(), 0)) << c.text;
        }
    }
}

} // namespace

namespace {

// Long numbers that sent the reader's own full-precision conversion out of its table: read exactly.
TEST(JsonDocHostile, LongNumbersAreReadExactlyWithoutReadingOutOfBounds)
{
    const std::string zeros(40, '0');
    // Exponents cancel the zeros: a 1 in the 41st decimal place times 1e+41 is 1. The integers
    // beyond 64 bits become floating point and show 13 significant digits, and a negative value
    // too small for a double keeps its sign as -0.
    struct Case {
        std::string number;
        const char *text; // GetTextAt
    } cases[] = {
        {"0." + zeros + "2320e-322", "0"},
        {"-0." + zeros + "2320e-322", "-0"},
        {"1" + zeros + "e-40", "1"},
        {"0." + zeros + "1e+41", "1"},
        {"123456789012345678901234567890", "1.234567890123e+29"},
        {"-9223372036854775809", "-9.223372036855e+18"},
        {"4.9406564584124654e-324", "4.940656458412e-324"},
    };
    for (const Case &c : cases) {
        for (std::uint32_t flags : {0u, static_cast<std::uint32_t>(JsonDoc::DoubleByteMode)}) {
            JsonDoc doc;
            ASSERT_TRUE(doc.ParseText("[" + c.number + "]", flags)) << c.number;
            EXPECT_EQ(doc.GetTextAt("0"), c.text) << c.number;
        }
    }
    JsonDoc tooBig;
    // This is 1e340, beyond the largest double of about 1.8e308, so the parse fails instead of
    // giving infinity.
    EXPECT_FALSE(tooBig.ParseText("[1" + zeros + "e300]", 0));
}

} // namespace
