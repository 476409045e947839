// The drop receiver on a widget: local paths handed over one by one in order, other URLs ignored,
// and the widget's own drop setting given back by Unregister.

#include "platform/gui/filedropreceiver.h"
#include "../support/testapplication.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Fixture for sending drag events straight to a widget that is not shown. sendEvent delivers
// before it returns, so received is complete as soon as a drop has been sent. The receivers are
// locals of the test bodies and therefore go before target, which is a fixture member.
class FileDropReceiverTest : public ::testing::Test {
protected:
    // A QWidget needs a QApplication, and target is built together with the fixture object. gtest
    // runs this before it constructs the first one.
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    QWidget target;
    std::vector<std::string> received;

    // Plays both halves of a drag, the enter and the drop. A refused enter ends it with false and
    // no drop event, as in a real drag. The events keep a pointer to mime, so it has to outlive
    // both of them.
    bool drop(const QList<QUrl> &urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }
};

TEST_F(FileDropReceiverTest, EachLocalPathOnceInOrderWholeAndWithoutTrailingSlash)
{
    FileDropReceiver receiver;
    receiver.Register(&target, [this](const std::string &path) { received.push_back(path); });
    EXPECT_TRUE(target.acceptDrops());
    // 1218 bytes, far longer than Linux allows for one path component. The file need not exist,
    // since fromLocalFile does not look at the disk.
    const std::string longName = "/tmp/" + std::string(1200, 'x') + "/食物 1.txt";
    // Five URLs give four paths: the web link is skipped without ending the list, the folder loses
    // its slash, and b.txt, dropped twice, is reported twice.
    EXPECT_TRUE(drop({QUrl::fromLocalFile("/tmp/b.txt"), QUrl("https://example.com/page"),
                      QUrl::fromLocalFile(QString::fromStdString(longName)), QUrl::fromLocalFile("/tmp/a folder/"),
                      QUrl::fromLocalFile("/tmp/b.txt")}));
    EXPECT_EQ(received, (std::vector<std::string>{"/tmp/b.txt", longName, "/tmp/a folder", "/tmp/b.txt"}));
}

TEST_F(FileDropReceiverTest, NothingButWebLinksIsRefused)
{
    FileDropReceiver receiver;
    receiver.Register(&target, [this](const std::string &path) { received.push_back(path); });
    EXPECT_FALSE(drop({QUrl("https://example.com/")}));
    EXPECT_TRUE(received.empty());
}

// The action reported back tells the drag source what became of its file, and after a move the
// source may delete it. So an accepted event must report a copy, and an offer that contains no
// copy must be refused.
TEST_F(FileDropReceiverTest, DropsAreTakenAsCopiesSoNoSourceDeletesItsOriginal)
{
    FileDropReceiver receiver;
    receiver.Register(&target, [this](const std::string &path) { received.push_back(path); });
    struct Case {
        Qt::DropActions offered;
        Qt::KeyboardModifiers modifiers; // Shift asks for a move
        bool taken;
    } cases[] = {
        {Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, true},
        {Qt::CopyAction | Qt::MoveAction, Qt::NoModifier, true},
        {Qt::MoveAction, Qt::NoModifier, false},
        {Qt::MoveAction | Qt::LinkAction, Qt::ShiftModifier, false},
    };
    // Sends the events itself because drop() offers just a plain copy and has no move event. All
    // three go out even after a refused enter, so each has to be refused on its own.
    for (const Case &c : cases) {
        received.clear();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile("/tmp/food.txt")});
        QDragEnterEvent enter(QPoint(5, 5), c.offered, &mime, Qt::LeftButton, c.modifiers);
        QCoreApplication::sendEvent(&target, &enter);
        QDragMoveEvent move(QPoint(6, 6), c.offered, &mime, Qt::LeftButton, c.modifiers);
        QCoreApplication::sendEvent(&target, &move);
        QDropEvent drop(QPointF(6, 6), c.offered, &mime, Qt::LeftButton, c.modifiers);
        QCoreApplication::sendEvent(&target, &drop);
        for (QDropEvent *event : {static_cast<QDropEvent *>(&enter), static_cast<QDropEvent *>(&move), &drop}) {
            EXPECT_EQ(event->isAccepted(), c.taken) << int(c.offered) << " " << int(event->type());
            if (event->isAccepted()) {
                EXPECT_EQ(event->dropAction(), Qt::CopyAction) << int(c.offered) << " " << int(event->type());
            }
        }
        EXPECT_EQ(received.size(), c.taken ? 1u : 0u);
    }
}

TEST_F(FileDropReceiverTest, UnregisterRestoresTheWidgetAndStopsTheHandler)
{
    FileDropReceiver receiver;
    receiver.Register(&target, [this](const std::string &path) { received.push_back(path); });
    receiver.Unregister();
    EXPECT_FALSE(target.acceptDrops());
    // The result is not checked; what counts is that the handler stays silent.
    drop({QUrl::fromLocalFile("/tmp/a.txt")});
    EXPECT_TRUE(received.empty());

    // A second Register replaces the handler; destruction unregisters.
    std::vector<std::string> other;
    {
        FileDropReceiver again;
        again.Register(&target, [this](const std::string &path) { received.push_back(path); });
        again.Register(&target, [&other](const std::string &path) { other.push_back(path); });
        drop({QUrl::fromLocalFile("/tmp/c.txt")});
    }
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(other, (std::vector<std::string>{"/tmp/c.txt"}));
    // The first Register turned the setting on, so the second one found it on. The value given
    // back must be the one from before the first, or this would be true.
    EXPECT_FALSE(target.acceptDrops());
}

} // namespace
