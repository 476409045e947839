#include "platform/gui/shapechange.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The rows of a disc's mask, as a picture's opaque area comes: one rectangle a row.
std::vector<QRect> disc(QPoint centre, int radius)
{
    std::vector<QRect> rows;
    for (int dy = -radius; dy < radius; ++dy) {
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= radius * radius)
            ++half;
        rows.emplace_back(centre.x() - half, centre.y() + dy, 2 * half, 1);
    }
    return rows;
}

std::vector<QRect> discs(int count, QPoint offset = {})
{
    std::vector<QRect> all;
    for (int i = 0; i < count; ++i) {
        const std::vector<QRect> one = disc(QPoint(60 + 100 * i, 300) + offset, 35);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

std::vector<QRect> joined(std::vector<QRect> a, const std::vector<QRect> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ShapeChangeTest, SplitsTheNewShapeIntoKeptAndAddedRectangles)
{
    const std::vector<QRect> still = disc({1000, 700}, 30);
    const std::vector<QRect> before = joined(discs(3), still);
    const std::vector<QRect> after = joined(discs(3, {0, 2}), still);
    const ShapeChange change = ShapeChange::between(before, after);

    std::vector<QRect> kept = change.kept, expected = still;
    const auto byPlace = [](const QRect &a, const QRect &b) {
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    };
    std::sort(kept.begin(), kept.end(), byPlace);
    std::sort(expected.begin(), expected.end(), byPlace);
    // Rows of a moved disc that land where another row of it was are the same rectangles again.
    EXPECT_TRUE(std::includes(kept.begin(), kept.end(), expected.begin(), expected.end(), byPlace));
    EXPECT_EQ(change.kept.size() + change.added.size(), after.size());
    EXPECT_EQ(change.kept.size() + change.removed, before.size());
    for (const QRect &r : change.added)
        EXPECT_EQ(std::count(before.begin(), before.end(), r), 0);

    // Nothing changed: all kept.
    const ShapeChange same = ShapeChange::between(before, before);
    EXPECT_EQ(same.kept, before);
    EXPECT_TRUE(same.added.empty());
    EXPECT_EQ(same.removed, 0u);

    // A pet in the middle of the list moves, the others stay: only its rectangles are added.
    const std::vector<QRect> moved = joined(joined(discs(1), disc({500, 500}, 35)), still);
    const std::vector<QRect> stayed = joined(joined(discs(1), disc({503, 500}, 35)), still);
    const ShapeChange one = ShapeChange::between(moved, stayed);
    EXPECT_EQ(one.kept.size() + one.added.size(), stayed.size());
    EXPECT_LE(one.added.size(), disc({503, 500}, 35).size());
    EXPECT_GE(one.kept.size(), discs(1).size() + still.size());
}

// Told where each picture's rectangles end, the shapes are compared picture by picture: one that
// changed at all is added whole, the others are kept; parts that do not match are compared by
// rectangle.
TEST(ShapeChangeTest, ComparesPictureByPictureWhenToldWhereEachEnds)
{
    const std::vector<QRect> a = disc({100, 100}, 30), b = disc({300, 100}, 30), b2 = disc({300, 102}, 30);
    const std::vector<QRect> before = joined(a, b), after = joined(a, b2);
    const std::vector<std::size_t> beforeEnds{a.size(), before.size()}, afterEnds{a.size(), after.size()};
    const ShapeChange change = ShapeChange::between(before, after, beforeEnds, afterEnds);
    EXPECT_EQ(change.kept, a);
    EXPECT_EQ(change.added, b2);
    EXPECT_EQ(change.removed, b.size());

    // One more picture than before: rectangle by rectangle, with the same outcome for what stayed.
    const std::vector<QRect> more = joined(after, disc({500, 100}, 10));
    const ShapeChange grown =
        ShapeChange::between(before, more, beforeEnds, {a.size(), after.size(), more.size()});
    EXPECT_EQ(grown.kept.size() + grown.added.size(), more.size());
    EXPECT_GE(grown.kept.size(), a.size());
}

TEST(ShapeChangeTest, AddedRectanglesAreWithinThePaintOnlyWhenWhollyInsideIt)
{
    ShapeChange change;
    change.added = {QRect(10, 10, 20, 5)};
    const QRect window(0, 0, 1920, 1080);
    struct Case {
        QRegion painted;
        bool within;
    } cases[] = {
        {QRegion(0, 0, 100, 100), true},
        {QRegion(0, 0, 20, 100) + QRegion(20, 0, 80, 100), true}, // across two painted boxes
        {QRegion(0, 0, 20, 100), false},                          // overlapping is not enough
        {QRegion(0, 0, 100, 12) + QRegion(0, 12, 30, 50), true},  // its rows in two bands
        {QRegion(0, 0, 100, 12) + QRegion(0, 14, 30, 50), false}, // two of its rows in neither
        {QRegion(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(change.addedWithin(c.painted, window), c.within) << c.painted.boundingRect().width();

    // Only what lies inside the window is uncovered: a pet half beyond the edge.
    change.added = {QRect(1900, 500, 40, 1), QRect(-30, 20, 20, 1)};
    EXPECT_TRUE(change.addedWithin(QRegion(1890, 490, 30, 20), window));
    EXPECT_FALSE(change.addedWithin(QRegion(1890, 490, 20, 20), window));
}

TEST(ShapeChangeTest, TwoStepsOnlyWhenManyPicturesMoveAtOnce)
{
    const std::vector<QRect> bowl = disc({1850, 1040}, 25);
    struct Case {
        int moving, still;
        bool twoSteps;
    } cases[] = {
        {1, 0, false},  // one pet beside the bowl
        {1, 29, false}, // one walks among sitting ones
        {30, 0, true},  // a crowd falls together
        {12, 18, true},
    };
    for (const Case &c : cases) {
        const std::vector<QRect> still = discs(c.still, {0, 400});
        const std::vector<QRect> before = joined(joined(discs(c.moving), still), bowl);
        const std::vector<QRect> after = joined(joined(discs(c.moving, {3, 2}), still), bowl);
        EXPECT_EQ(ShapeChange::between(before, after).worthTwoSteps(), c.twoSteps)
            << c.moving << " moving, " << c.still << " still";
    }
}

} // namespace
