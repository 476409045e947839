/*
 * Runs MakeDropping, ClearFolder and IsSafeFolderPath on real folders below /tmp, with
 * XDG_DATA_HOME pointing the trash there too. MakeDropping has to pack the colon folder into a
 * zip, hand it to the trash and leave the folder empty, and the tests open that zip to compare
 * names, contents and file types. The failure tests compare the folder before and after instead.
 * The trash is shared by the whole process, so each Belly empties it before its test begins.
 */
#include "needs/droppings.h"

#include "core/apppaths.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One trash per test process: GIO reads XDG_DATA_HOME once.
class TrashEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/droppings-test-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "data");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    void TearDown() override
    {
        // With an error code remove_all reports trouble there instead of throwing out of the
        // clean-up.
        std::error_code error;
        fs::remove_all(root, error);
    }
    // Empty until SetUp has run, so Trash() gives a usable path only from within tests.
    static inline fs::path root;
};
// Registered during static initialisation, before the tests are run. GoogleTest takes ownership of
// the object and deletes it.
const auto *const g_environment = testing::AddGlobalTestEnvironment(new TrashEnvironment);

fs::path Trash() { return TrashEnvironment::root / "data" / "Trash"; }

constexpr const char *Time = "2024年05月06日 14时30分00秒"; // FormatDateTime style 0, part 0
constexpr const char *Dropping = "便便_2024年05月06日14时30分00秒.zip";

// Replaces whatever the file held. The temporary stream closes at the end of its statement, so the
// content is on file when the function returns.
void Write(const fs::path &p, const std::string &text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A file that cannot be opened reads as empty text, so an empty result does not prove that the
// file exists.
std::string Read(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a folder holds, item by item: "dir", "file:<content>", "link:<target>" or "other".
std::map<std::string, std::string> Tree(const fs::path &folder)
{
    std::map<std::string, std::string> tree;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // The link test has to come first, because is_directory and is_regular_file on an entry
        // follow links. The iterator does not descend into linked folders by default, so their
        // content stays out of the result.
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        if (entry.is_symlink())
            tree[name] = "link:" + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name] = "dir";
        else if (entry.is_regular_file())
            tree[name] = "file:" + Read(entry.path());
        else
            tree[name] = "other";
    }
    return tree;
}

struct ZipEntry {
    std::string content;
    std::uint32_t unixMode = 0;
    bool operator==(const ZipEntry &) const = default;
};

// The archive's entries by name, read with libzip; nullopt when it does not open.
std::optional<std::map<std::string, ZipEntry>> ReadZip(const fs::path &archive)
{
    int error = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an archive with contradictory
    // headers counts as one that does not open.
    zip_t *zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip)
        return std::nullopt;
    std::map<std::string, ZipEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        ZipEntry entry;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, index, 0, &system, &attributes);
        // Archives made for Unix keep the file mode in the upper 16 bits of the external
        // attributes. For other systems the mode stays 0.
        entry.unixMode = system == ZIP_OPSYS_UNIX ? attributes >> 16 : 0;
        zip_file_t *file = zip_fopen_index(zip, index, 0);
        char buffer[4096];
        // Ends on 0 at the end of the entry and on a negative result after an error. An entry that
        // cannot be opened keeps empty content.
        for (zip_int64_t n; file && (n = zip_fread(file, buffer, sizeof buffer)) > 0;)
            entry.content.append(buffer, static_cast<size_t>(n));
        if (file)
            zip_fclose(file);
        // The raw name is taken as stored, without conversion by libzip, so it can be compared
        // with the UTF-8 literals.
        entries[zip_get_name(zip, index, ZIP_FL_ENC_RAW)] = entry;
    }
    // Closes the archive without writing anything back, and frees the handle.
    zip_discard(zip);
    return entries;
}

// The general-purpose flags of each central-directory record, by raw name (the UTF-8 flag is bit 11).
std::map<std::string, std::uint16_t> CentralFlags(const fs::path &archive)
{
    const std::string bytes = Read(archive);
    // Zip numbers are little-endian: the bytes 00 08 give 0x0800. The cast to an unsigned byte
    // keeps a char above 0x7F from turning negative and filling the upper bits.
    auto u16 = [&](size_t at) { return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    std::map<std::string, std::uint16_t> flags;
    // The end record lies at the back of the archive, hence the search from the end. It holds the
    // number of entries at offset 10 and the start of the central directory at offset 16.
    const size_t end = bytes.rfind("PK\x05\x06");
    if (end == std::string::npos)
        return flags;
    size_t at = u32(end + 16);
    for (int i = 0; i < u16(end + 10) && bytes.compare(at, 4, "PK\x01\x02") == 0; ++i) {
        const size_t nameLength = u16(at + 28);
        flags[bytes.substr(at + 46, nameLength)] = u16(at + 8);
        // A record is 46 fixed bytes, then the name, the extra field and the comment, whose
        // lengths stand at offsets 28, 30 and 32. Leaving one out would put the next signature
        // check in the wrong place.
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return flags;
}

std::vector<std::string> TrashedDroppings()
{
    std::vector<std::string> names;
    std::error_code error;
    // With an error code a missing files folder gives an empty loop, so no trash at all counts as
    // no droppings.
    for (const auto &entry : fs::directory_iterator(Trash() / "files", error))
        if (entry.path().filename().string().starts_with("便便_"))
            names.push_back(entry.path().filename().string());
    return names;
}

// A run directory of its own with the belly folders, as start-up leaves them; the trash emptied.
struct Belly {
    // The run directory is a level below dir, which leaves room for files that lie outside it and
    // are still removed with dir.
    fs::path dir;
    AppPaths paths;
    Belly()
    {
        char pattern[] = "/tmp/droppings-run-XXXXXX";
        dir = mkdtemp(pattern);
        paths.runDir = (dir / "run").string();
        paths.binDir = paths.runDir + "/bin";
        paths.bellyDir = paths.binDir + "/肚子";
        paths.colonDir = paths.bellyDir + "/大肠";
        fs::create_directories(paths.colonDir);
        // Also removes a plain file that a test put in the trash's place.
        fs::remove_all(Trash());
    }
    ~Belly()
    {
        std::error_code error;
        fs::remove_all(dir, error);
    }
    fs::path colon() const { return paths.colonDir; }
    fs::path belly() const { return paths.bellyDir; }
};

TEST(MakeDropping, PacksTheColonWithItsSubFoldersIntoTheTrashAndEmptiesIt)
{
    Belly b;
    Write(b.dir / "outside" / "keep.txt", "not part of the pet");
    Write(b.colon() / "a.txt", "alpha");
    // Longer than the 4096-byte buffer in ReadZip, so reading it back takes several rounds.
    Write(b.colon() / "sub" / "b.txt", std::string(10000, 'b'));
    Write(b.colon() / "sub" / "深处" / "鸡腿.txt", "drumstick");
    fs::create_directories(b.colon() / "empty");
    fs::create_directory_symlink(b.dir / "outside", b.colon() / "link");

    EXPECT_TRUE(MakeDropping(b.paths, Time));

    EXPECT_EQ(TrashedDroppings(), std::vector<std::string>{Dropping});
    EXPECT_TRUE(fs::exists(Trash() / "info" / (std::string(Dropping) + ".trashinfo")));
    const auto entries = ReadZip(Trash() / "files" / Dropping);
    ASSERT_TRUE(entries);
    // Folder names end in a slash, and a link is an entry whose content is its target. Only the
    // type bits are compared below, so the permissions given here do not decide the result.
    const std::map<std::string, ZipEntry> expected{
        {"a.txt", {"alpha", S_IFREG | 0644}},
        {"empty/", {"", S_IFDIR | 0777}},
        {"link", {(b.dir / "outside").string(), S_IFLNK | 0777}},
        {"sub/", {"", S_IFDIR | 0777}},
        {"sub/b.txt", {std::string(10000, 'b'), S_IFREG | 0644}},
        {"sub/深处/", {"", S_IFDIR | 0777}},
        {"sub/深处/鸡腿.txt", {"drumstick", S_IFREG | 0644}},
    };
    for (const auto &[name, entry] : expected) {
        ASSERT_TRUE(entries->contains(name)) << name;
        EXPECT_EQ(entries->at(name).content, entry.content) << name;
        EXPECT_EQ(entries->at(name).unixMode & S_IFMT, entry.unixMode & S_IFMT) << name;
    }
    EXPECT_EQ(entries->size(), expected.size());
    EXPECT_TRUE(CentralFlags(Trash() / "files" / Dropping).at("sub/深处/鸡腿.txt") & 0x0800) << "UTF-8 flag";

    EXPECT_TRUE(fs::is_directory(b.colon()));
    EXPECT_TRUE(fs::is_empty(b.colon()));
    EXPECT_FALSE(fs::exists(b.belly() / Dropping));
    // The linked folder keeps its file, which shows that emptying the colon removed the link and
    // did not go through it.
    EXPECT_EQ(Read(b.dir / "outside" / "keep.txt"), "not part of the pet");
}

TEST(MakeDropping, EmptyOrMissingColonMakesNoArchive)
{
    Belly b;
    EXPECT_FALSE(MakeDropping(b.paths, Time));
    EXPECT_TRUE(fs::is_directory(b.colon()));
    // The second call must refuse a missing folder without creating it.
    fs::remove(b.colon());
    EXPECT_FALSE(MakeDropping(b.paths, Time));
    EXPECT_FALSE(fs::exists(b.colon()));
    EXPECT_TRUE(TrashedDroppings().empty());
    EXPECT_TRUE(fs::is_empty(b.belly()));
}

TEST(MakeDropping, ColonThatIsALinkIsNeitherPackedNorCleared)
{
    Belly b;
    Write(b.dir / "elsewhere" / "a.txt", "alpha");
    fs::remove(b.colon());
    fs::create_directory_symlink(b.dir / "elsewhere", b.colon());
    EXPECT_FALSE(MakeDropping(b.paths, Time));
    // The link itself has to survive as well as the folder behind it.
    EXPECT_TRUE(fs::is_symlink(b.colon()));
    EXPECT_EQ(Read(b.dir / "elsewhere" / "a.txt"), "alpha");
    EXPECT_TRUE(TrashedDroppings().empty());
}

// A trash that cannot take the dropping leaves it in the belly, with the content of the large
// intestine, which is emptied all the same: the next start does not pack the same files again.
TEST(MakeDropping, WhenTheTrashRefusesTheDroppingStaysInTheBellyAndTheColonIsEmptied)
{
    Belly b;
    Write(b.colon() / "a.txt", "alpha");
    Write(b.colon() / "sub" / "b.txt", "beta");
    // A plain file where the trash folder belongs makes the trash unusable. MakeDropping still
    // returns true, as the archive was made.
    Write(Trash(), "not a folder");

    EXPECT_TRUE(MakeDropping(b.paths, Time));

    const auto entries = ReadZip(b.belly() / Dropping);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->at("a.txt").content, "alpha");
    EXPECT_EQ(entries->at("sub/b.txt").content, "beta");
    EXPECT_TRUE(fs::is_directory(b.colon()));
    EXPECT_TRUE(fs::is_empty(b.colon()));
    // The later time would give a new archive name, so the refusal comes from the empty colon and
    // not from a name already taken.
    EXPECT_FALSE(MakeDropping(b.paths, "2024年05月06日14时31分00秒"));
    EXPECT_EQ(std::distance(fs::directory_iterator(b.belly()), fs::directory_iterator()), 2) << "the archive and 大肠";
    fs::remove(Trash());
}

// Each way the archive can fail to be made leaves the large intestine exactly as it was.
struct Failure {
    // Passed to GoogleTest as the name of the case, so it has to be unique and made of letters,
    // digits or underscores.
    const char *name;
    void (*arrange)(Belly &);
};
// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Failure &failure, std::ostream *out) { *out << failure.name; }

class DroppingFailure : public testing::TestWithParam<Failure> {};

TEST_P(DroppingFailure, LeavesTheColonAsItWas)
{
    Belly b;
    Write(b.colon() / "a.txt", "alpha");
    Write(b.colon() / "sub" / "b.txt", "beta");
    // Runs before the snapshot, so that the pipe is part of the state that must be kept.
    GetParam().arrange(b);
    const auto before = Tree(b.colon());

    EXPECT_FALSE(MakeDropping(b.paths, Time));

    EXPECT_EQ(Tree(b.colon()), before);
    // Asks for a regular file because in the NameTaken case a folder of that name is there and
    // stays.
    EXPECT_FALSE(fs::is_regular_file(b.belly() / Dropping));
    EXPECT_TRUE(TrashedDroppings().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DroppingFailure,
    testing::Values(
        // Something already has the archive's name: it is neither overwritten nor packed.
        Failure{"NameTaken", [](Belly &b) { fs::create_directories(b.belly() / Dropping / "old"); }},
        // A pipe cannot be packed (reading it could block the start for ever).
        Failure{"PipeInside", [](Belly &b) { ASSERT_EQ(mkfifo((b.colon() / "pipe").c_str(), 0600), 0); }},
        // The belly is no folder to write the archive in.
        Failure{"NowhereToWrite",
                [](Belly &b) {
                    // Only bellyDir is changed. colonDir still points to the real folder, so its
                    // content can be compared afterwards.
                    b.paths.bellyDir = (b.dir / "not-a-folder").string();
                    Write(b.dir / "not-a-folder", "x");
                }}),
    [](const testing::TestParamInfo<Failure> &info) { return std::string(info.param.name); });

TEST(ClearFolder, DeletesLinksAsLinksAndRecreatesTheFolder)
{
    Belly b;
    Write(b.dir / "outside" / "keep.txt", "kept");
    Write(b.colon() / "sub" / "x.txt", "x");
    // One link lies directly in the folder and the other in a sub-folder, so the deletion is
    // checked at both depths.
    fs::create_directory_symlink(b.dir / "outside", b.colon() / "folder-link");
    fs::create_symlink(b.dir / "outside" / "keep.txt", b.colon() / "sub" / "file-link");

    EXPECT_TRUE(ClearFolder(b.paths.colonDir, b.paths.runDir));

    EXPECT_TRUE(fs::is_directory(b.colon()));
    EXPECT_TRUE(fs::is_empty(b.colon()));
    EXPECT_EQ(Tree(b.dir / "outside"), (std::map<std::string, std::string>{{"keep.txt", "file:kept"}}));
}

TEST(ClearFolder, LeavesFoldersOutsideTheRunDirectoryAndNonFoldersAlone)
{
    Belly b;
    Write(b.dir / "outside" / "keep.txt", "kept");
    Write(b.colon() / "a.txt", "alpha");
    // The four refusals are a folder outside the run directory, a file, a missing path and the run
    // directory itself.
    EXPECT_FALSE(ClearFolder((b.dir / "outside").string(), b.paths.runDir));
    EXPECT_FALSE(ClearFolder(b.paths.colonDir + "/a.txt", b.paths.runDir));
    EXPECT_FALSE(ClearFolder(b.paths.colonDir + "/missing", b.paths.runDir));
    EXPECT_FALSE(ClearFolder(b.paths.runDir, b.paths.runDir));
    EXPECT_EQ(Read(b.dir / "outside" / "keep.txt"), "kept");
    EXPECT_EQ(Read(b.colon() / "a.txt"), "alpha");
    EXPECT_FALSE(fs::exists(b.colon() / "missing"));
}

struct SafeCase {
    const char *path;
    const char *runDir;
    bool safe;
};
// The quotes keep an empty path or run directory visible in the test's output.
void PrintTo(const SafeCase &c, std::ostream *out) { *out << '"' << c.path << "\" in \"" << c.runDir << '"'; }

class IsSafeFolderPathTable : public testing::TestWithParam<SafeCase> {
protected:
    void SetUp() override
    {
        // The table's home rows need a known home folder, so HOME is replaced for each case and
        // the old value kept for TearDown.
        if (const char *home = std::getenv("HOME"))
            m_home = home;
        setenv("HOME", "/home/u", 1);
    }
    void TearDown() override
    {
        // The optional tells a HOME that was not set from one set to empty text, so each is
        // restored as it was.
        if (m_home)
            setenv("HOME", m_home->c_str(), 1);
        else
            unsetenv("HOME");
    }
    std::optional<std::string> m_home;
};

TEST_P(IsSafeFolderPathTable, Judges)
{
    EXPECT_EQ(IsSafeFolderPath(GetParam().path, GetParam().runDir), GetParam().safe)
        << GetParam().path << " in " << GetParam().runDir;
}

// Paths are judged after doubled slashes, dots and parent steps are resolved: /opt/pet/bin/../..
// ends at /opt and is refused. /opt/petshop/x only shares its first letters with /opt/pet and does
// not lie inside it. The run directory itself, the root and the home folder are refused, though
// /home/u/x below the home is accepted. Relative paths and an empty run directory are refused too.
INSTANTIATE_TEST_SUITE_P(Cases, IsSafeFolderPathTable,
                         testing::Values(SafeCase{"/opt/pet/bin/肚子/大肠", "/opt/pet", true},
                                         SafeCase{"/opt/pet/bin/肚子/大肠/", "/opt/pet", true},
                                         SafeCase{"//opt//pet///bin/", "/opt/pet/", true},
                                         SafeCase{"/opt/pet/./bin/../bin/肚子/.", "/opt/pet", true},
                                         SafeCase{"/opt/pet/bin/../..", "/opt/pet", false},
                                         SafeCase{"/opt/pet/bin/../../other", "/opt/pet", false},
                                         SafeCase{"/opt/pet", "/opt/pet", false},
                                         SafeCase{"/opt/pet/", "/opt/pet", false},
                                         SafeCase{"/opt/pet/bin/..", "/opt/pet", false},
                                         SafeCase{"/opt/petshop/x", "/opt/pet", false},
                                         SafeCase{"/", "/", false},
                                         SafeCase{"//", "/", false},
                                         SafeCase{"/home/u", "/home", false},
                                         SafeCase{"/home/u/", "/home", false},
                                         SafeCase{"/home/u/x", "/home", true},
                                         SafeCase{"bin/肚子/大肠", "/opt/pet", false},
                                         SafeCase{"./bin", "/opt/pet", false},
                                         SafeCase{"", "/opt/pet", false},
                                         SafeCase{"/opt/pet/bin", "", false},
                                         SafeCase{"C:\\x\\", "/opt/pet", false}));

} // namespace
