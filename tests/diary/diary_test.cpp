// The diary file and its pages, on real files in a temporary folder.
#include "diary/diary.h"
#include "diary/jsondoc.h"
#include "diary/story.h"
#include "platform/filebytes.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include "core/fileproblems.h"

#include "../support/asnobody.h"
#include "../support/fileproblemnames.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Ends the daily text of the entries checked here from the second on; the first has only its short
// sentence.
const std::string LongDaily = ",但是作者还没想好文案,先放着,会写日常交互文案的可以私信我,么么叽";

// Each test plays one or more program starts on a folder of its own. The helpers parse the file
// anew on each call, so they check what is on disk and not what a DiaryState holds in memory.
class DiaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("diary-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Has to be the name DiarySetUp uses inside the folder, since tests also place prepared files
    // here.
    std::string file() const { return (m_dir / "日记.txt").string(); }
    std::string bytes() const { return FileBytes::read(file()).value_or("<none>"); }

    // Starts the program's diary on day, as a fresh run would.
    DiaryState start(const std::string &day)
    {
        // A new state each time means that only the file carries anything from one start to the
        // next.
        DiaryState state;
        DiarySetUp(state, m_dir.string(), day);
        return state;
    }

    // A member of entry n, read back from the file as UTF-8.
    std::string entry(int n, const char *member) const
    {
        JsonDoc doc;
        doc.ParseText(bytes());
        // The document holds the file's GBK bytes, so the path must be GBK as well. Entries count
        // from 0: entry(1, ...) is the second one.
        return TextCodec::gbkToUtf8(doc.GetTextAt(TextCodec::utf8ToGbk("日记/" + std::to_string(n) + "/" + member)));
    }
    int count() const
    {
        JsonDoc doc;
        doc.ParseText(bytes());
        return doc.CountAt(TextCodec::utf8ToGbk("日记"));
    }

    fs::path m_dir;
};

TEST(StoryTest, ThirtySevenLinesOfProseThatTheDiaryFileCanHold)
{
    ASSERT_EQ(StoryLineCount(), 37);
    // Story lines count from 1, while entries count from 0, so entry n normally holds line n + 1.
    for (int k = 1; k <= 37; ++k) {
        const std::string line = StoryLine(k);
        // The size is in UTF-8 bytes; at three bytes for a common Chinese character, 60 bytes are
        // 20 characters.
        EXPECT_GT(line.size(), 60u) << "line " << k << " is a few sentences";
        // The diary is stored in GBK, and a character without a GBK form would not come back the
        // same.
        EXPECT_EQ(TextCodec::gbkToUtf8(TextCodec::utf8ToGbk(line)), line) << "line " << k << " has a GBK form";
        EXPECT_EQ(line.find('\r'), std::string::npos);
    }
    EXPECT_NE(StoryLine(1), StoryLine(2));
    // Numbers just outside the range, 0 and 38, give an empty text.
    EXPECT_EQ(StoryLine(0), "");
    EXPECT_EQ(StoryLine(38), "");
}

TEST_F(DiaryTest, WithoutADateNothingIsWrittenAndAnExistingDiaryStaysReadable)
{
    DiaryState missing = start("");
    EXPECT_FALSE(fs::exists(file())) << "no diary started with entries dated \"\"";

    // This start writes two entries, the state that the next start without a date has to leave
    // alone.
    start("2024年05月06日");
    const std::string before = bytes();
    DiaryState existing = start("");
    EXPECT_EQ(bytes(), before) << "no entry dated \"\" added, no story line used";
    EXPECT_EQ(DiaryEntryCount(existing), 2);
    EXPECT_EQ(OpenLastPage(existing).date, "2024年05月06日");
}

TEST_F(DiaryTest, FirstStartWritesTwoEntriesDatedTodayAndOpensOnTheSecond)
{
    DiaryState state = start("2024年05月06日");

    const std::string gbk = bytes();
    const auto g = [](const std::string &s) { return TextCodec::utf8ToGbk(s); };
    // Compact GBK JSON, members in the order they were first set.
    EXPECT_TRUE(gbk.starts_with(g("{\"日记\":[{\"日期\":\"2024年05月06日\",\"主线\":\"" + StoryLine(1) +
                                  "\",\"日常\":\"这是第1条日常\",\"天气\":\"晴\"},{\"日期\":\"2024年05月06日\",\"主线\":\"")))
        << TextCodec::gbkToUtf8(gbk);
    // The file ends with the story counter, which is 2 once two lines have been used.
    EXPECT_TRUE(gbk.ends_with(g("\"天气\":\"晴\"}],\"主线下标\":2}")));
    EXPECT_EQ(gbk.find('\n'), std::string::npos);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(entry(1, "主线"), StoryLine(2));
    EXPECT_EQ(entry(1, "日常"), "这是第2条日常" + LongDaily);
    // The index of the newest entry, counted from 0.
    EXPECT_EQ(state.entryIndex, 1);

    // Opening sets state.page, the position from which TurnPage then steps. With two entries the
    // pages are 0 and 1, and a button is hidden where its step would leave that range.
    DiaryPage page = OpenLastPage(state);
    EXPECT_EQ(state.page, 1);
    EXPECT_EQ(page.date, "2024年05月06日");
    EXPECT_EQ(page.mainLine, StoryLine(2));
    EXPECT_TRUE(page.previousVisible);
    EXPECT_FALSE(page.nextVisible);

    page = TurnPage(state, -1);
    EXPECT_EQ(state.page, 0);
    EXPECT_EQ(page.mainLine, StoryLine(1));
    EXPECT_EQ(page.daily, "这是第1条日常");
    EXPECT_FALSE(page.previousVisible) << "previous hides itself on the first entry";
    EXPECT_TRUE(page.nextVisible);

    page = TurnPage(state, +1);
    EXPECT_EQ(page.mainLine, StoryLine(2));
    EXPECT_FALSE(page.nextVisible);
}

TEST_F(DiaryTest, ASecondStartTheSameDayLeavesTheFileAsItWas)
{
    start("2024年05月06日");
    const std::string before = bytes();
    // Equal bytes alone would not reveal a rewrite with the same content; the time stamp does.
    const auto written = fs::last_write_time(file());
    DiaryState again = start("2024年05月06日");
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(fs::last_write_time(file()), written) << "nothing needed writing";
    EXPECT_EQ(again.entryIndex, 1);
}

TEST_F(DiaryTest, EachNewDayOfUseTakesTheNextStoryLineWhateverTheGap)
{
    // Days of use with gaps and repeated starts; the story moves one line per new date.
    const std::vector<std::string> starts = {"2024年01月01日", "2024年01月01日", "2024年01月09日", "2024年03月02日",
                                             "2024年03月02日", "0100年01月01日", "2025年12月31日"};
    for (const std::string &day : starts)
        start(day);
    // The seven starts have five different dates. The first start writes two entries and each
    // further new date one, which makes 6; the repeated dates add none. The year 0100 after 2024
    // still counts as new, so dates are not required to rise.
    ASSERT_EQ(count(), 6);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(entry(n, "主线"), StoryLine(n + 1)) << "entry " << n;
    EXPECT_EQ(entry(5, "日期"), "2025年12月31日");
    EXPECT_EQ(entry(4, "日期"), "0100年01月01日") << "a start without network still writes its day";
    EXPECT_EQ(entry(5, "日常"), "这是第6条日常" + LongDaily);
}

TEST_F(DiaryTest, AfterThirtyFourEntriesTheStoryIsToBeContinued)
{
    // Adding 100 and dropping the first digit pads the day to two places: 1 becomes "01". The
    // first of these 33 starts writes two entries and the other 32 one each, hence 34.
    for (int day = 1; day <= 33; ++day)
        start("2024年01月" + std::to_string(100 + day).substr(1) + "日");
    ASSERT_EQ(count(), 34);
    EXPECT_EQ(entry(33, "主线"), StoryLine(34));

    DiaryState state = start("2024年02月03日");
    ASSERT_EQ(count(), 35);
    EXPECT_EQ(state.entryIndex, 34);
    EXPECT_EQ(entry(34, "主线"), "待续.........");
    EXPECT_EQ(entry(33, "主线"), StoryLine(34));
    EXPECT_EQ(OpenLastPage(state).mainLine, "待续.........");
}

TEST_F(DiaryTest, ADamagedDiaryIsKeptAsideAndANewOneStarted)
{
    // An empty file, JSON cut short, plain text, and valid JSON whose top level is a list instead
    // of an object.
    const std::string cases[] = {"", "{\"日记\":[{\"日期\":", "not json at all", "[1,2,3]"};
    for (const std::string &damaged : cases) {
        // Starting each case with an empty folder lets the count below expect exactly one file
        // kept aside.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        FileBytes::write(file(), damaged);

        DiaryState state = start("2024年05月06日");

        std::vector<fs::path> aside;
        for (const auto &item : fs::directory_iterator(m_dir))
            if (item.path().filename().string().starts_with("日记.损坏-"))
                aside.push_back(item.path());
        ASSERT_EQ(aside.size(), 1u) << "for \"" << damaged << "\"";
        // The damaged content has to survive unchanged under its new name.
        EXPECT_EQ(FileBytes::read(aside.front().string()), damaged);
        EXPECT_EQ(count(), 2) << "a new diary as for a missing file";
        EXPECT_EQ(OpenLastPage(state).mainLine, StoryLine(2));
    }
}

TEST_F(DiaryTest, ADamagedDiaryThatCannotBeMovedIsNeverOverwritten)
{
    // Permission bits do not stop root, so the move would succeed and the case would not arise.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into a read-only folder";
    FileBytes::write(file(), "{\"日记\":[");
    // Without write permission on the folder its files cannot be renamed, though they can still be
    // listed and read.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    DiaryState state = start("2024年05月06日");
    // Restored before the first check, so that TearDown can delete the folder even when a check
    // fails.
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(bytes(), "{\"日记\":[");
    EXPECT_TRUE(state.inMemory);
    EXPECT_EQ(DiaryEntryCount(state), 2) << "a new diary in memory for the run";
    const DiaryPage page = OpenLastPage(state);
    EXPECT_EQ(page.mainLine, StoryLine(2));
    EXPECT_FALSE(page.nextVisible);
}

} // namespace

namespace {

// Five days of use, as the user's diary before this start.
std::string usersDiary()
{
    // Built without a story counter or weather, so a start has to cope with their absence. The
    // five dates are 2024年01月01日 to 05日; a start on a later date adds a sixth entry.
    JsonDoc doc;
    doc.NewDocument();
    for (int i = 0; i < 5; ++i) {
        const std::string entry = "日记/" + std::to_string(i) + "/";
        doc.SetTextAt(TextCodec::utf8ToGbk(entry + "日期"), TextCodec::utf8ToGbk("2024年01月0" + std::to_string(i + 1) + "日"));
        doc.SetTextAt(TextCodec::utf8ToGbk(entry + "主线"), TextCodec::utf8ToGbk(StoryLine(i + 1)));
        doc.SetTextAt(TextCodec::utf8ToGbk(entry + "日常"), TextCodec::utf8ToGbk("第" + std::to_string(i + 1) + "天"));
    }
    return doc.Serialise(JsonDoc::DoubleByteMode);
}

// A diary that is there but cannot be read or added to, started as the unprivileged user nobody (root
// reads anything): never written over, every byte kept (moved aside, or left where it is), the user told.
TEST_F(DiaryTest, ADiaryThatCannotBeReadIsKeptAsideOrLeftAloneNeverOverwritten)
{
    // Changing file owners and running as nobody both need root, the opposite of the read-only
    // folder test above.
    if (!asnobody::canSwitchUser())
        GTEST_SKIP() << "needs root to start the diary as another user";
    const auto g = [](const std::string &s) { return TextCodec::utf8ToGbk(s); };
    // folderOurs says whether the folder belongs to nobody, the user who starts the diary, and so
    // whether that user can rename a file in it.
    struct Case {
        const char *what;
        bool folderOurs;
        std::function<void(const std::string &)> make;
        const char *problem; // "" for none
        const char *where;   // "aside", "left", "written"
        int entries;         // the diary the run holds
    };
    // Returns a function that makes the file later, once the folder is ready. It captures by value
    // because these parameters are gone by then.
    const auto plain = [](const std::string &content, mode_t mode, bool nobodys) {
        return [content, mode, nobodys](const std::string &path) {
            ASSERT_TRUE(FileBytes::write(path, content));
            if (nobodys)
                asnobody::giveToNobody(path);
            ::chmod(path.c_str(), mode);
        };
    };
    // A diary that cannot be used goes aside where the folder allows it and is left in place
    // otherwise; either way the run holds a new one with 2 entries. The mode 444 file is readable,
    // so its 5 entries are loaded and today's makes 6, but only in the run. The FIFO and the link
    // must be recognised by their kind: opening a FIFO to read can block without a writer, and
    // /dev/zero has no end.
    const Case cases[] = {
        {"mode 000", true, plain(usersDiary(), 0, true), "CannotRead", "aside", 2},
        {"root's, mode 600 (after a sudo run)", true, plain(usersDiary(), 0600, false), "CannotRead", "aside", 2},
        {"root's, mode 600, in root's folder", false, plain(usersDiary(), 0600, false), "CannotRead", "left", 2},
        {"entries an object", true, plain(g("{\"日记\":{\"0\":{\"日期\":\"x\"}},\"主线下标\":1}"), 0644, true),
         "WrongShape", "aside", 2},
        {"entries a list of numbers", true, plain(g("{\"日记\":[1,2,3]}"), 0644, true), "WrongShape", "aside", 2},
        {"entries an object, in root's folder", false, plain(g("{\"日记\":{}}"), 0644, false), "WrongShape", "left", 2},
        {"a FIFO", true, [](const std::string &p) { ::mkfifo(p.c_str(), 0666); }, "NotAFile", "aside", 2},
        {"a link to /dev/zero", true, [](const std::string &p) { fs::create_symlink("/dev/zero", p); }, "NotAFile",
         "aside", 2},
        {"50 MB", true,
         [&](const std::string &p) {
             // Starts from a valid diary and then grows it to 52428800 bytes, so its size is the
             // reason for refusing it, before its content matters.
             plain(usersDiary(), 0644, true)(p);
             fs::resize_file(p, 50u << 20);
         },
         "TooLarge", "aside", 2},
        {"read-only (mode 444)", true, plain(usersDiary(), 0444, true), "ReadOnly", "left", 6},
        {"readable and writable", true, plain(usersDiary(), 0644, true), "", "written", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Others may list and enter the folder but not write, which is what nobody gets when the
        // folder stays root's.
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        if (c.folderOurs)
            asnobody::giveToNobody(m_dir);
        c.make(file());
        // lstat looks at the link itself; stat would follow it to /dev/zero.
        struct stat before {};
        ASSERT_EQ(::lstat(file().c_str(), &before), 0);
        // Only regular files are read here, since reading the FIFO or the device might never
        // finish.
        const std::string beforeBytes = S_ISREG(before.st_mode) ? FileBytes::read(file()).value_or("") : "";

        // The callback returns its findings as one text, for example "2|2024年05月06日|CannotRead
        // aside;", which is compared as a whole further down.
        const std::string answer = asnobody::run([&] {
            FileProblems problems;
            DiaryState state;
            // Set before DiarySetUp, because the problems are found during that call.
            state.problems = &problems;
            DiarySetUp(state, m_dir.string(), "2024年05月06日");
            std::string told;
            for (const FileProblem &p : problems.reported())
                told += std::string(FileProblemKindName(p.kind)) + (p.keptAside.empty() ? "" : " aside") + ";";
            return std::to_string(DiaryEntryCount(state)) + "|" + OpenLastPage(state).date + "|" + told;
        });
        // Builds the expected report: the kind, then " aside" if the file was moved, then a
        // semicolon; an empty text when nothing is to be told.
        const std::string told =
            *c.problem ? std::string(c.problem) + (std::string(c.where) == "aside" ? " aside;" : ";") : "";
        EXPECT_EQ(answer, std::to_string(c.entries) + "|2024年05月06日|" + told);

        std::vector<fs::path> aside;
        for (const auto &item : fs::directory_iterator(m_dir))
            if (item.path().filename().string().starts_with("日记.损坏-"))
                aside.push_back(item.path());
        struct stat after {};
        if (std::string(c.where) == "aside") {
            ASSERT_EQ(aside.size(), 1u);
            ASSERT_EQ(::lstat(aside.front().c_str(), &after), 0);
            // A rename keeps the inode number, whereas a copy would get a new one.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file, moved";
            EXPECT_EQ(S_ISREG(after.st_mode) ? FileBytes::read(aside.front().string()).value_or("") : "", beforeBytes);
            EXPECT_EQ(count(), 2) << "a new diary beside it";
        } else {
            EXPECT_TRUE(aside.empty());
            ASSERT_EQ(::lstat(file().c_str(), &after), 0);
            if (std::string(c.where) == "left") {
                EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
                // An unchanged inode does not rule out writing into the file, so the bytes are
                // compared too.
                EXPECT_EQ(FileBytes::read(file()), beforeBytes) << "not written";
            } else {
                EXPECT_EQ(count(), 6);
            }
        }
    }
}

} // namespace

// A new entry is written in the language of its day and stays so when the language changes later.
TEST_F(DiaryTest, EachEntryKeepsTheLanguageOfTheDayItWasWritten)
{
    DiaryState english;
    // Stands in for a translation: the context "Diary" yields the daily text with %1 for the entry
    // number, and other contexts get a prefix that shows they went through here.
    english.translate = [](const char *context, const char *source) {
        return std::string(context) == "Diary" ? std::string("Everyday note no. %1") : "story: " + std::string(source);
    };
    DiarySetUp(english, m_dir.string(), "2024年01月01日"); // a first start writes two entries
    // start leaves translate unset, so this entry gets the Chinese source texts.
    start("2024年01月02日");                               // the next day, in Chinese
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(entry(0, "主线"), "story: " + StoryLine(1));
    // The translation replaces the whole daily text, so the Chinese ending does not follow the
    // number.
    EXPECT_EQ(entry(1, "日常"), "Everyday note no. 2");
    EXPECT_EQ(entry(2, "主线"), StoryLine(3));
    EXPECT_EQ(entry(2, "日常"), "这是第3条日常" + LongDaily);
}
