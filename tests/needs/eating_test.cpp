/*
 * Follows a meal from end to end: what a path is worth, how the pet's needs and their stored
 * attributes change, and how the eaten item leaves the disk, by way of the trash or for good. The
 * tests work on real files, so a process-wide environment first points the trash and the temporary
 * folder at a private directory. EatWorld then queues a path and calls EatNextFile once per meal.
 * The two removal functions are also called directly, with links, folders, odd names, failing
 * moves and a second file system.
 */
#include "needs/eating.h"

#include "../support/petfakes/petfixture.h"
#include "../support/petfakes/flightwatch.h"
#include "platform/destroyfile.h"
#include "platform/recyclebin.h"
#include "behaviour/behaviour.h"
#include "core/serialworker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// One trash and one temporary folder per test process: GIO reads XDG_DATA_HOME once.
class TrashEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array rather
        // than a pointer to a literal.
        char pattern[] = "/tmp/eating-test-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "data");
        fs::create_directories(root / "tmp");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        // With an error_code, a failed clean-up does not throw out of the tear-down.
        std::error_code error;
        fs::remove_all(root, error);
    }
    // Empty until SetUp has run, so the path helpers below are only of use inside running tests,
    // not in static initialisers.
    static inline fs::path root;
};
// Registered during static initialisation, before the tests run; googletest takes ownership and
// deletes the object.
const auto *const g_environment = testing::AddGlobalTestEnvironment(new TrashEnvironment);

fs::path TrashFiles() { return TrashEnvironment::root / "data" / "Trash" / "files"; }
fs::path TrashInfo() { return TrashEnvironment::root / "data" / "Trash" / "info"; }
fs::path Temp() { return TrashEnvironment::root / "tmp"; }

// Looks at the entry itself without following links, so a link whose target is gone still counts
// as present.
bool Present(const fs::path &p)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(p, error));
}

fs::path Write(const fs::path &p, const std::string &text = "food")
{
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller uses the path.
    std::ofstream(p) << text;
    return p;
}

// A file that cannot be opened reads as an empty string, so a match with non-empty text also
// proves that the file exists.
std::string Read(const fs::path &p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempIsEmpty() { return fs::is_empty(Temp()); }

struct EatWorld : PetWorld {
    Pet &pet;
    fs::path drops;
    EatWorld() : pet(addPet(100, 940, ActionKind::Idle, 1))
    {
        pet.satiety = 50;
        pet.mood = 10;
        drops = dir / "drops";
        fs::create_directories(drops);
    }
    // Queues one path and takes one turn, so each call stands for one meal.
    void eat(const fs::path &p)
    {
        context.eatQueue.push_back(p.string());
        EatNextFile(context);
    }
};

TEST(EatNextFile, NewTextDocumentGoesToTheTrashAndFeedsThePet)
{
    EatWorld w;
    const fs::path file = Write(w.drops / "新建文本文档.txt");
    w.eat(file);
    EXPECT_FALSE(Present(file));
    EXPECT_EQ(Read(TrashFiles() / "新建文本文档.txt"), "food");
    const std::string info = Read(TrashInfo() / "新建文本文档.txt.trashinfo");
    EXPECT_NE(info.find("[Trash Info]"), std::string::npos);
    EXPECT_NE(info.find("Path="), std::string::npos);
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);
    // The name contains 新建, worth 2: 50 + 2 = 52. Mood rises by 1, and both results must reach the
    // config as text.
    EXPECT_EQ(w.pet.satiety, 52);
    EXPECT_EQ(w.pet.mood, 11);
    EXPECT_EQ(w.context.config->ReadAttribute("饱食"), "52");
    EXPECT_EQ(w.context.config->ReadAttribute("心情"), "11");
    EXPECT_EQ(w.pet.action, ActionKind::Eat);
    EXPECT_EQ(w.pet.busy, 1);
    EXPECT_EQ(w.context.eatingFile, file.string());
    EXPECT_TRUE(w.context.eatQueue.empty());
    EXPECT_EQ(w.ui.bowlPictures, (std::vector<PetUi::BowlPicture>{PetUi::BowlPicture::Full, PetUi::BowlPicture::Resting}));
}

// At satiety 0 the queue entry is still consumed, but the file stays and no satiety is written to
// the config.
TEST(EatNextFile, StarvedToZeroLeavesTheItemAndTheNeedsAlone)
{
    EatWorld w;
    w.pet.satiety = 0;
    const fs::path file = Write(w.drops / "鸡腿.txt");
    w.eat(file);
    EXPECT_TRUE(Present(file));
    EXPECT_TRUE(w.context.eatQueue.empty());
    EXPECT_EQ(w.pet.satiety, 0);
    EXPECT_EQ(w.pet.action, ActionKind::Idle);
    EXPECT_EQ(w.context.config->ReadAttribute("饱食"), "");
}

TEST(EatNextFile, ForceDeleteLeavesNothingInTheTrashNorTheTemporaryFolder)
{
    EatWorld w;
    w.context.settings.forceDelete = 1;
    const fs::path file = Write(w.drops / "bilibili-forced.mp4");
    const fs::path folder = w.drops / "folder-forced";
    Write(folder / "inner" / "a.txt");
    w.eat(file);
    w.eat(folder);
    EXPECT_FALSE(Present(file));
    EXPECT_FALSE(Present(folder));
    EXPECT_FALSE(Present(TrashFiles() / "bilibili-forced.mp4"));
    EXPECT_TRUE(TempIsEmpty());
    // The video alone brings 50 + 50 = 100; the folder eaten after it does not lift satiety past
    // 100.
    EXPECT_EQ(w.pet.satiety, 100);
}

TEST(EatNextFile, WithADisposalWorkerTheTickGoesOnAndTheItemsFollowInTheOrderEaten)
{
    EatWorld w;
    std::promise<void> release;
    {
        SerialWorker disposal;
        w.context.fileDisposal = &disposal;
        // The worker is busy with something long (a big folder): eating does not wait for it.
        disposal.post([held = release.get_future().share()] { held.wait(); });
        const fs::path first = Write(w.drops / "first-worker.txt", "one");
        const fs::path forced = Write(w.drops / "forced-worker.txt", "two");
        w.eat(first);
        // Switched while the first file still waits behind the blocked job. Were the mode read
        // only at disposal, the first file would be destroyed too and never reach the trash.
        w.context.settings.forceDelete = 1;
        w.eat(forced);
        EXPECT_TRUE(Present(first));
        EXPECT_TRUE(Present(forced));
        EXPECT_EQ(w.pet.satiety, 52) << "the pet has eaten both";
        EXPECT_EQ(w.pet.action, ActionKind::Eat);
        // Has to come before the scope closes: joining the worker would otherwise wait for ever on
        // the held job.
        release.set_value();
        // The context outlives the worker, so its pointer is cleared before the worker is
        // destroyed.
        w.context.fileDisposal = nullptr;
        // Gone: the worker finishes what it was given before it is joined.
    }
    EXPECT_FALSE(Present(w.drops / "first-worker.txt"));
    EXPECT_EQ(Read(TrashFiles() / "first-worker.txt"), "one") << "the switch at its eating counts";
    EXPECT_FALSE(Present(w.drops / "forced-worker.txt"));
    EXPECT_FALSE(Present(TrashFiles() / "forced-worker.txt"));
}

TEST(EatNextFile, MissingItemIsEatenInNameOnly)
{
    EatWorld w;
    // Nothing was written at this path; the name alone counts, 猪腿 for 15: 50 + 15 = 65.
    w.eat(w.drops / "猪腿-gone.txt");
    EXPECT_EQ(w.pet.satiety, 65);
}

struct Food {
    const char *path;
    int value;
};
class FoodTable : public testing::TestWithParam<Food> {};
TEST_P(FoodTable, FirstRowFoundAnywhereInThePathDecides)
{
    EXPECT_EQ(FoodValue(GetParam().path), GetParam().value);
}
// Paths with two matches pin the order of the rows: 鸡腿猪腿 gives 10, neither 15 nor the sum 25, and
// "qq 新建" gives -10, not 2. Latin letters match in either case, a character in between breaks the
// match, and a path without a match is worth 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, FoodTable,
    testing::Values(Food{"/home/u/鸡腿.jpg", 10}, Food{"/home/u/猪腿.jpg", 15}, Food{"/home/u/烤全羊.png", 20},
                    Food{"/media/QQ/photo.png", -10}, Food{"/media/qQ/photo.png", -10}, Food{"/x/BILIBILI.mp4", 50},
                    Food{"/x/BiliBili/a", 50}, Food{"/x/新建文本文档.txt", 2}, Food{"/x/鸡腿猪腿.jpg", 10},
                    Food{"/x/猪腿 qq.jpg", 15}, Food{"/x/qq 新建.jpg", -10}, Food{"/x/plain.txt", 1},
                    Food{"/x/新 建.txt", 1}, Food{"/x/q-q.txt", 1}));

// ---- removal: only the dropped item, a link as a link

struct Mode {
    // Serves as the test's suffix and as part of the file names, which keeps the items of the two
    // modes apart.
    const char *name;
    bool (*remove)(const std::string &);
};
class Removal : public testing::TestWithParam<Mode> {};

TEST_P(Removal, ALinkIsRemovedAsALinkAndItsTargetStays)
{
    PetWorld w;
    const fs::path target = Write(w.dir / "target.txt", "keep");
    const fs::path link = w.dir / (std::string("link-") + GetParam().name);
    fs::create_symlink(target, link);
    EXPECT_TRUE(GetParam().remove(link.string()));
    EXPECT_FALSE(Present(link));
    EXPECT_EQ(Read(target), "keep");
    EXPECT_TRUE(TempIsEmpty());
}

TEST_P(Removal, AFolderGoesWithItsContentButNotWhatItsLinksPointAt)
{
    PetWorld w;
    const fs::path outside = Write(w.dir / "outside.txt", "keep");
    const fs::path folder = w.dir / (std::string("folder-") + GetParam().name);
    Write(folder / "a" / "b.txt");
    fs::create_symlink(outside, folder / "a" / "link");
    // Points back at the folder's own parent: a removal that followed links would reach
    // outside.txt and everything beside it.
    fs::create_directory_symlink(w.dir, folder / "up");
    EXPECT_TRUE(GetParam().remove(folder.string()));
    EXPECT_FALSE(Present(folder));
    EXPECT_EQ(Read(outside), "keep");
    EXPECT_TRUE(TempIsEmpty());
}

TEST_P(Removal, PatternCharactersAreJustPartOfTheName)
{
    PetWorld w;
    // Read as a wildcard, this name would not match itself: [x] wants an x right before the dot,
    // where a ] stands.
    const fs::path star = Write(w.dir / (std::string("a*?[x].") + GetParam().name));
    const fs::path sibling = Write(w.dir / (std::string("ab].") + GetParam().name));
    const fs::path other = Write(w.dir / (std::string("ax.") + GetParam().name));
    EXPECT_TRUE(GetParam().remove(star.string()));
    EXPECT_FALSE(Present(star));
    EXPECT_TRUE(Present(sibling));
    EXPECT_TRUE(Present(other));
}

TEST_P(Removal, AMissingItemIsAFailure)
{
    PetWorld w;
    EXPECT_FALSE(GetParam().remove((w.dir / "nothing").string()));
    EXPECT_FALSE(GetParam().remove(""));
    EXPECT_TRUE(TempIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, Removal,
                         testing::Values(Mode{"trash", RecycleBin::RecycleFile}, Mode{"destroy", FileDestroyer::DestroyFile}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DestroyFile, FailedMoveLeavesTheItemAndRemovesTheFreshFolder)
{
    // A folder cannot be moved into itself: the temporary folder lies inside the dropped one.
    const fs::path parent = Temp().parent_path();
    // The parent is the root shared by the whole process, so a move that succeeded would also take
    // the trash and temporary folders from later tests.
    Write(parent / "mine.txt", "keep");
    EXPECT_FALSE(FileDestroyer::DestroyFile(parent.string()));
    EXPECT_EQ(Read(parent / "mine.txt"), "keep");
    EXPECT_TRUE(TempIsEmpty());
}

TEST(DestroyFile, AcrossFileSystemsAFileIsCopiedAwayAndAFolderStays)
{
    struct stat tmp{}, shm{};
    // On one and the same device a plain rename would do, and the case under test would not arise.
    if (stat("/dev/shm", &shm) != 0 || stat(Temp().c_str(), &tmp) != 0 || tmp.st_dev == shm.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system";
    char pattern[] = "/dev/shm/destroy-test-XXXXXX";
    const fs::path other = mkdtemp(pattern);
    const fs::path file = Write(other / "file.txt");
    const fs::path folder = other / "folder";
    Write(folder / "x.txt");
    EXPECT_TRUE(FileDestroyer::DestroyFile(file.string()));
    EXPECT_FALSE(Present(file));
    // A rename cannot cross file systems. The single file got away by copying; the folder is
    // refused and keeps its content.
    EXPECT_FALSE(FileDestroyer::DestroyFile(folder.string()));
    EXPECT_TRUE(Present(folder / "x.txt"));
    EXPECT_TRUE(TempIsEmpty());
    // Lies outside the environment's root, so TearDown would not remove it.
    fs::remove_all(other);
}

} // namespace

namespace {

TEST(EatNextFile, EatingDuringAPunishmentFlightEndsTheFlightAndFreesThePointer)
{
    EatWorld w;
    w.pet.x = 800;
    w.pet.y = 600;
    FlightWatch flight(w, 1);
    // Without a flight under way, the later checks that it is over would prove nothing.
    ASSERT_TRUE(flight.underWay());
    const fs::path file = Write(w.drops / "鸡腿.txt");
    w.eat(file);
    EXPECT_EQ(w.pet.action, ActionKind::Eat);
    EXPECT_FALSE(Present(file));
    EXPECT_TRUE(flight.over());
    BehaviourTick(w.context); // the meal goes on without grabbing again
    EXPECT_TRUE(flight.over());
}

} // namespace
