#include "platform/gui/linux/shapesinflight.h"

#include <gtest/gtest.h>

namespace {

// An exposure carries the low 16 bits of the request it answers; a shape counts until the reply to a
// later request has been read, and only the last few are kept.
TEST(ShapesInFlightTest, MatchesExposuresWithTheShapeTheyAnswerUntilALaterReply)
{
    ShapesInFlight shapes;
    shapes.sent(0x1fffe, true); // past the 16 bits an event carries
    shapes.sent(0x20003, false);
    shapes.sent(0x20007, true);
    EXPECT_TRUE(shapes.covers(0xfffe));
    EXPECT_FALSE(shapes.covers(0x0003)) << "its uncovered part is not all painted";
    EXPECT_TRUE(shapes.covers(0x0007));
    EXPECT_FALSE(shapes.covers(0x0005)) << "no shape went out as that request";

    shapes.answered(0x20004); // every event before that reply is in
    EXPECT_FALSE(shapes.covers(0xfffe));
    EXPECT_TRUE(shapes.covers(0x0007));

    for (unsigned int s = 0x30000; s < 0x30010; ++s)
        shapes.sent(s, true);
    EXPECT_FALSE(shapes.covers(0x0007)) << "pushed out by newer shapes";
    EXPECT_TRUE(shapes.covers(0x000f));
}

} // namespace
