/*
 * Runs a ConfigStore against a real INI file in a temporary folder and checks both what it reads
 * back and the bytes it leaves on disk. Some tests put bytes in the file directly and read them
 * through the store; others write through the store and then look at the file. Callers pass UTF-8
 * while the file holds GBK: settings stand as plain text under [软件配置], attributes as RC4 cipher
 * under [角色属性]. The later tests put the file under threads, killed processes and texts with line
 * breaks.
 */
#include "config/cipherescape.h"
#include "config/configstore.h"
#include "config/inifile.h"
#include "config/rc4.h"
#include "platform/filebytes.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ConfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests apart when they run side by side in
        // separate processes.
        m_dir = fs::temp_directory_path() / ("cfgtest-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Setting the path creates nothing, so a test that needs a file must write one first.
        store.setPath((m_dir / "配置.ini").string());
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A failed read becomes "<missing>", so a comparison fails with readable text instead of
    // touching an empty optional.
    std::string fileBytes() const { return FileBytes::read(store.path()).value_or("<missing>"); }
    // Goes past the store straight to the disk, replacing the whole file. Cipher bytes must not
    // pass through here, as the conversion to GBK treats its input as text.
    void writeFileUtf8(const std::string &utf8) { FileBytes::write(store.path(), TextCodec::utf8ToGbk(utf8)); }

    fs::path m_dir;
    ConfigStore store;
};

TEST_F(ConfigStoreTest, MissingFileReadsEmptyAndFirstWriteCreatesIt)
{
    EXPECT_EQ(store.ReadSetting("总在最前"), "");
    EXPECT_EQ(store.ReadAttribute("饱食"), "");
    // Checked before the first write, because reading alone must not create the file.
    EXPECT_FALSE(fs::exists(store.path()));
    store.WriteSetting("主目录", "/opt/pet/bin");
    EXPECT_EQ(store.ReadSetting("主目录"), "/opt/pet/bin");
    // On disk the names are GBK, lines end in CRLF, as the Windows profile functions write them.
    EXPECT_EQ(fileBytes(), TextCodec::utf8ToGbk("[软件配置]\r\n主目录=/opt/pet/bin\r\n"));
}

TEST_F(ConfigStoreTest, OnlyTheTextOneSwitchesOn)
{
    // Blanks around the value go first, then one quote pair, and what is left must be exactly "1".
    // So "  1  " is on, while a quoted " 1" keeps its inner blank and is off.
    const std::pair<const char *, bool> cases[] = {
        {"1", true}, {"0", false}, {"true", false}, {"01", false}, {"yes", false}, {"2", false},
        {"", false}, {"\" 1\"", false}, {"  1  ", true}, {"\"1\"", true},
    };
    for (auto [stored, on] : cases) {
        // The file changes without the store being told, so each read has to reflect the disk and
        // not an earlier answer.
        writeFileUtf8(std::string("[软件配置]\r\n总在最前=") + stored + "\r\n");
        EXPECT_EQ(ConfigStore::isOn(store.ReadSetting("总在最前")), on) << "stored text: " << stored;
    }
}

TEST_F(ConfigStoreTest, IntegerRuleTakesTheLeadingNumber)
{
    // Parsing skips leading blanks, takes one sign and stops at the first non-digit: "12abc" gives
    // 12, " - 3" gives 0 because a blank follows the sign. Values beyond the int range stop at its
    // ends. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus applies.
    const std::pair<const char *, int> cases[] = {
        {"40", 40}, {"  62", 62}, {"-12", -12}, {"+7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"0040", 40}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {" - 3", 0},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(ConfigStore::toInteger(text), value) << "text: " << text;
}

TEST_F(ConfigStoreTest, NamesMatchWithoutAsciiCaseAndValuesLoseBlanksAndOneQuotePair)
{
    // The section header carries blanks outside and inside its brackets and must still match. Only
    // the outer quote pair of a value goes, so the quotes within Inner stay.
    writeFileUtf8("; written by hand\r\n\r\n[OTHER]\r\nkey=other\r\n\r\n  [ 软件配置 ]  \r\n"
                  "  TimeSource  =  \"http://a/\"  \r\nQuoted='x'\r\nInner=a \"b\" c\r\nEmpty=\r\n");
    EXPECT_EQ(store.ReadSetting("timesource"), "http://a/");
    EXPECT_EQ(store.ReadSetting("QUOTED"), "x");
    EXPECT_EQ(store.ReadSetting("inner"), "a \"b\" c");
    EXPECT_EQ(store.ReadSetting("Empty"), "");
    EXPECT_EQ(store.ReadSetting("key"), ""); // belongs to another section
}

TEST_F(ConfigStoreTest, WritesKeepEverythingElseByteForByte)
{
    const std::string original = "; comment\r\n\r\n[软件配置]\r\n总在最前=0\r\n整点报时=1\r\n\r\n[自己的]\r\na=b\r\n";
    writeFileUtf8(original);
    store.WriteSetting("总在最前", "1");
    store.WriteSetting("强制删除", "1");
    store.WriteSetting("TIMEsource", "x"); // new key
    // New keys go after the last entry of their section and before the blank line that separates
    // it from the next one, in the order they were written.
    EXPECT_EQ(TextCodec::gbkToUtf8(fileBytes()), "; comment\r\n\r\n[软件配置]\r\n总在最前=1\r\n整点报时=1\r\n"
                                                 "强制删除=1\r\nTIMEsource=x\r\n\r\n[自己的]\r\na=b\r\n");
    store.WriteSetting("timesource", "y"); // existing key, other case: replaced in place
    EXPECT_EQ(store.ReadSetting("TimeSource"), "y");
    store.WriteAttribute("饱食", "50");
    // A section that does not exist yet is appended at the end of the file. The cipher is added
    // after the conversion because it is raw bytes, not UTF-8 text.
    const std::string expectedTail = TextCodec::utf8ToGbk("[自己的]\r\na=b\r\n[角色属性]\r\n饱食=") +
                                     Rc4("~~~~qor+vex+tam~~~~", "50") + "\r\n";
    EXPECT_TRUE(fileBytes().ends_with(expectedTail));
}

TEST_F(ConfigStoreTest, LongValuesAreCut)
{
    writeFileUtf8("[软件配置]\r\nlong=" + std::string(20000, 'a') + "\r\n");
    // The limit is 10239 bytes.
    EXPECT_EQ(store.ReadSetting("long").size(), 10239u);
    // A cut never splits a double-byte character.
    writeFileUtf8("[软件配置]\r\nlong=a" + std::string() + [] {
        std::string s;
        // 6000 characters of two GBK bytes and the leading "a" make 12001 bytes, well over the
        // limit. The "a" leaves 10238 bytes, which is 5119 whole characters.
        for (int i = 0; i < 6000; ++i)
            s += "汉";
        return s;
    }() + "\r\n");
    std::string v = store.ReadSetting("long");
    EXPECT_EQ(TextCodec::utf8ToGbk(v).size(), 10239u);
    // These three bytes are U+FFFD in UTF-8, the mark a conversion puts in place of a broken
    // character.
    EXPECT_EQ(v.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(Rc4, MatchesTheKnownVectorAndIsItsOwnInverse)
{
    EXPECT_EQ(Rc4("Key", "Plaintext"), std::string("\xBB\xF3\x16\xE8\xD9\x40\xAF\x0A\xD3", 9));
    // RC4 XORs the text with a stream derived from the key alone, so a second pass with the same
    // key restores it.
    EXPECT_EQ(Rc4("Key", Rc4("Key", "50")), "50");
}

TEST_F(ConfigStoreTest, AttributesAreEncipheredWithTheDefaultPassword)
{
    store.WriteAttribute("饱食", "50");
    EXPECT_EQ(store.ReadAttribute("饱食"), "50");
    const std::string cipher = Rc4("~~~~qor+vex+tam~~~~", "50");
    // The cipher of "50" holds no byte that needs escaping, so the file holds it raw, exactly as older
    // versions wrote it; and it is not readable as the plain number.
    EXPECT_EQ(CipherEscape::escape(cipher), cipher);
    // Matching from the name to the CRLF proves that the cipher is the entire value, with no
    // quotes or marker around it.
    EXPECT_NE(fileBytes().find(TextCodec::utf8ToGbk("饱食=") + cipher + "\r\n"), std::string::npos);
    EXPECT_EQ(fileBytes().find("=50"), std::string::npos);
    // The same text twice gives the same cipher text.
    store.WriteAttribute("心情", "50");
    // The other attribute name makes no difference to the cipher: neither the name nor earlier
    // writes enter into it.
    EXPECT_NE(fileBytes().find(TextCodec::utf8ToGbk("心情=") + cipher + "\r\n"), std::string::npos);
}

TEST_F(ConfigStoreTest, AValueWrittenByOlderVersionsReadsBack)
{
    // An older version wrote the raw cipher bytes of "2026-12-13 08:00:00" directly.
    const std::string cipher = Rc4("~~~~qor+vex+tam~~~~", "2026-12-13 08:00:00");
    // The test writes the raw cipher itself, which only stands for a stored value if escaping
    // would leave it unchanged; otherwise it stops here.
    ASSERT_EQ(CipherEscape::escape(cipher), cipher);
    FileBytes::write(store.path(), TextCodec::utf8ToGbk("[角色属性]\r\n最后时间=") + cipher + "\r\n");
    EXPECT_EQ(store.ReadAttribute("最后时间"), "2026-12-13 08:00:00");
}

TEST_F(ConfigStoreTest, PasswordComesFromTheSettingWhenPresent)
{
    // Has to come before the attribute is written, since the password in force at that moment
    // enciphers it.
    store.WriteSetting("属性密钥", "another");
    store.WriteAttribute("心情", "77");
    EXPECT_EQ(store.ReadAttribute("心情"), "77");
    // The round trip above would also succeed with the default password; only the bytes on disk
    // show which one was used.
    EXPECT_NE(fileBytes().find(Rc4("another", "77")), std::string::npos);
}

TEST_F(ConfigStoreTest, HandWrittenDigitsAreDecipheredNotTaken)
{
    writeFileUtf8("[角色属性]\r\n饱食=50\r\n");
    EXPECT_NE(store.ReadAttribute("饱食"), "50");
    // Reading makes no exception for plain digits: they are deciphered like a stored cipher and
    // the result is converted from GBK.
    EXPECT_EQ(store.ReadAttribute("饱食"), TextCodec::gbkToUtf8(Rc4("~~~~qor+vex+tam~~~~", "50")));
}

TEST_F(ConfigStoreTest, DeletedSectionReadsEmpty)
{
    store.WriteSetting("总在最前", "1");
    store.WriteAttribute("饱食", "80");
    // Cipher bytes may not survive this conversion, but they stand after the [角色属性] header and are
    // cut off with it.
    std::string text = TextCodec::gbkToUtf8(fileBytes());
    writeFileUtf8(text.substr(0, text.find("[角色属性]")));
    EXPECT_EQ(store.ReadAttribute("饱食"), "");
    EXPECT_EQ(store.ReadSetting("总在最前"), "1");
}

TEST_F(ConfigStoreTest, TextsWhoseCipherHoldsUnsafeBytesRoundTrip)
{
    // Find plain texts whose cipher starts or ends with a blank or quote, or holds NUL, CR, LF or 0x7F.
    const std::string key = "~~~~qor+vex+tam~~~~";
    int found = 0;
    for (int n = 0; n < 5000 && found < 40; ++n) {
        // Gives varied short texts, for example "2-15838" for n = 2.
        std::string plain = std::to_string(n) + "-" + std::to_string(n * 7919);
        std::string cipher = Rc4(key, plain);
        if (CipherEscape::escape(cipher) == cipher)
            continue;
        ++found;
        store.WriteAttribute("k", plain);
        ASSERT_EQ(store.ReadAttribute("k"), plain) << "plain: " << plain;
        const std::string bytes = fileBytes();
        EXPECT_EQ(bytes.find('\0'), std::string::npos);
    }
    // Without this count the loop could skip every text and pass having tested nothing.
    EXPECT_EQ(found, 40);
}

TEST_F(ConfigStoreTest, RandomTextsRoundTripInBothSections)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(1234);
    // Whole characters are drawn, never single bytes, so the text stays valid UTF-8. Each must
    // have a GBK form, or the round trip would lose it.
    const std::vector<std::string> alphabet = {"a", "Z", "0", " ", "\t", "\"", "'", "=", "[", "]", ";", "\x7F",
                                               "饱", "食", "心", "情", "汉", "字", "中", "文", "·", "—", "é"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        int len = std::uniform_int_distribution<int>(1, 30)(rng);
        for (int i = 0; i < len; ++i)
            text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
        store.WriteAttribute("值", text);
        ASSERT_EQ(store.ReadAttribute("值"), text) << "round " << round;
        // Plain settings lose surrounding blanks and one quote pair, as the profile functions do, so
        // only compare texts that do not start or end with them.
        if (text.find_first_of(" \t\"'") != 0 && text.find_last_of(" \t\"'") != text.size() - 1) {
            store.WriteSetting("值", text);
            ASSERT_EQ(store.ReadSetting("值"), text) << "round " << round;
        }
    }
}

TEST_F(ConfigStoreTest, ConcurrentWritersLoseNoKey)
{
    constexpr int Keys = 60;
    std::vector<std::jthread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < Keys; ++i) {
                // One thread writes attributes while two write settings, so both sections of the
                // same file are contended. A write that started from an outdated copy of the file
                // would drop another thread's key.
                if (t == 2)
                    store.WriteAttribute("属性" + std::to_string(i), std::to_string(i * 3));
                else
                    store.WriteSetting("线程" + std::to_string(t) + "键" + std::to_string(i), std::to_string(i));
            }
        });
    // The threads must be finished before the reads; the destructor of jthread would join only at
    // the end of the test.
    for (auto &t : threads)
        t.join();
    for (int i = 0; i < Keys; ++i) {
        EXPECT_EQ(store.ReadSetting("线程0键" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(store.ReadSetting("线程1键" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(store.ReadAttribute("属性" + std::to_string(i)), std::to_string(i * 3));
    }
}

TEST_F(ConfigStoreTest, AWriterKilledMidWriteLeavesACompleteFile)
{
    constexpr int Keys = 30;
    // Gives each key a value first, so an empty read later can only mean lost data.
    for (int i = 0; i < Keys; ++i)
        store.WriteSetting("键" + std::to_string(i), "初始");
    std::mt19937 rng(99);
    for (int round = 0; round < 25; ++round) {
        pid_t pid = ::fork();
        // Must stop the test on failure: with pid -1 the kill below would signal every process the
        // user may signal.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child loops until it is killed and so never returns into the test framework.
            for (int n = 0;; ++n)
                store.WriteSetting("键" + std::to_string(n % Keys), "值" + std::to_string(n));
        }
        // The random pause, 0.2 to 20 ms, lets the kill land at different points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(rng)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        for (int i = 0; i < Keys; ++i)
            ASSERT_FALSE(store.ReadSetting("键" + std::to_string(i)).empty()) << "round " << round << " key " << i;
    }
    // What the killed writers left beside the file is cleared at the next start.
    FileBytes::removeInterruptedWrites(store.path());
    // One entry means that only the configuration file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

} // namespace

namespace {

TEST_F(ConfigStoreTest, ALineBreakNeverBecomesLinesOfTheirOwn)
{
    store.WriteSetting("主目录", "/home/me/bin");
    const std::string before = fileBytes();
    // Stored as it stands, this would end the value's line and open a section with an attribute of
    // its own.
    const std::string injected = "\n[角色属性]\n千分比=99999";
    // The explicit length keeps the NUL and the "b"; a plain literal would end at the NUL.
    const std::string values[] = {"/home/me/a" + injected, "/home/me/a\r千分比=1", std::string("a\0b", 3)};
    for (const std::string &value : values) {
        store.WriteSetting("主目录", value);
        // The same texts are tried inside a key, which has to be refused just as a value is.
        store.WriteSetting("键" + value, "1");
    }
    // A refused write changes nothing at all: it neither stores a shortened text nor clears the
    // earlier value.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(store.ReadSetting("主目录"), "/home/me/bin");
    EXPECT_EQ(store.ReadAttribute("千分比"), "");
}

} // namespace

namespace {

// A file cut short right after the CR of its last line: a key written next starts a line of its own.
TEST_F(ConfigStoreTest, AKeyWrittenAfterALastLineEndingInALoneCrIsKept)
{
    // The cases cover a key added after an entry, a section added after another section, and a key
    // added right after a bare header.
    struct Case {
        const char *file;
        bool sectionPresent;
    } cases[] = {
        {"[角色属性]\r\n地平线=1\r", true},
        {"[软件配置]\r\n主目录=/a\r", false},
        {"[角色属性]\r", true},
    };
    for (const Case &c : cases) {
        writeFileUtf8(c.file);
        store.WriteAttribute("饱食", "66");
        EXPECT_EQ(store.ReadAttribute("饱食"), "66") << c.file;
        if (!c.sectionPresent) {
            EXPECT_EQ(store.ReadSetting("主目录"), "/a") << "the line before keeps its value";
        }
        // Adding a full CRLF behind the lone CR would leave two CRs in a row.
        EXPECT_EQ(fileBytes().find("\r\r"), std::string::npos) << c.file;
    }
}

} // namespace
