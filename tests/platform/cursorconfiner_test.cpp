/*
 * Runs the real cursor confiner against an X display and checks from a second connection that the
 * pointer is held and comes free again. The other client moves the pointer, reads its place and
 * tries to grab it, which fails during a hold. The hold ends in three ways: by release, by the
 * destructor and by the end of the process. The pointer is shared by the whole display, so each
 * test has to leave it free for the next.
 */
#include "platform/gui/systemcursorconfiner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

// A second client of the same display, as another application would be.
class OtherClient {
public:
    OtherClient()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    void warp(int x, int y)
    {
        xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
        // Waits until the server has carried out the move, so a caller sees its effect.
        xcb_aux_sync();
    }
    std::pair<int, int> pointer()
    {
        auto *reply = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        std::pair<int, int> at{reply->root_x, reply->root_y};
        std::free(reply);
        return at;
    }
    // Whether this client could grab the pointer itself (it is free); lets it go again at once.
    bool canGrab()
    {
        auto *reply = xcb_grab_pointer_reply(
            m_connection,
            xcb_grab_pointer(m_connection, 0, m_root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                             XCB_CURRENT_TIME),
            nullptr);
        const bool ok = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        // A grab kept here would itself hold the pointer and stand in the confiner's way.
        if (ok)
            xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        xcb_aux_sync();
        return ok;
    }

private:
    // The server handles one client's requests in order, so once this reply is in, the earlier
    // ones are done.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};

class CursorConfinerTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display";
    }
};

TEST_F(CursorConfinerTest, HoldsThePointerOnTheSpotAsItMovesAndFreesItAfter)
{
    auto confiner = CreateCursorConfiner();
    ASSERT_TRUE(confiner->canConfineCursor());
    OtherClient other;
    ASSERT_TRUE(confiner->confine(300, 200, 1, 1));
    EXPECT_EQ(other.pointer(), std::make_pair(300, 200));
    // A 1 x 1 rectangle leaves the pointer a single position, so the jump to 900, 900 ends at 300,
    // 200 again.
    other.warp(900, 900);
    EXPECT_EQ(other.pointer(), std::make_pair(300, 200));
    EXPECT_FALSE(other.canGrab());
    ASSERT_TRUE(confiner->confine(301, 199, 1, 1)); // the next flight step
    EXPECT_EQ(other.pointer(), std::make_pair(301, 199));

    confiner->release();
    other.warp(900, 700);
    EXPECT_EQ(other.pointer(), std::make_pair(900, 700));
    EXPECT_TRUE(other.canGrab());
}

TEST_F(CursorConfinerTest, DestroyingTheConfinerFreesThePointer)
{
    OtherClient other;
    {
        auto confiner = CreateCursorConfiner();
        ASSERT_TRUE(confiner->confine(50, 60, 1, 1));
        EXPECT_FALSE(other.canGrab());
    }
    EXPECT_TRUE(other.canGrab());
}

TEST_F(CursorConfinerTest, AProgramEndingMidFlightFreesThePointer)
{
    OtherClient other;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    // The child makes its confiner after the fork, on a connection of its own, and leaves the
    // inherited client alone: two processes writing to one X connection would mix up their
    // requests.
    if (child == 0) {
        auto confiner = CreateCursorConfiner();
        const char ok = confiner->confine(400, 400, 1, 1) ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        sleep(1);
        _exit(0); // no destructor runs: the X server drops the grab with the connection
    }
    char ok = 0;
    // Blocks until the child has reported its hold; the child's sleep then leaves a second to see
    // the grab refused.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    EXPECT_FALSE(other.canGrab());
    int status = 0;
    // The child's connection closes when it ends, so the wait must come before asking whether the
    // pointer is free.
    waitpid(child, &status, 0);
    EXPECT_TRUE(other.canGrab());
    other.warp(10, 10);
    EXPECT_EQ(other.pointer(), std::make_pair(10, 10));
}

} // namespace
