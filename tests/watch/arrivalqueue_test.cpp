/*
 * Puts real files into an ArrivalQueue and watches when it reports them complete. The fixture
 * notes each reported path with the file's size at that moment, while the tests write, wait in
 * Qt's event loop and compare. Three things decide the moment: whether a writer still has the file
 * open, how long it has been quiet, and the bound on the whole wait. The waits run in real time,
 * so the intervals depend on each other.
 */
#include "tests/common/scratchfolder.h"
#include "watch/arrivalqueue.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// The size is taken inside the signal handler, so a file passed on too early shows up even if it
// is complete by the end of the test.
struct Completed
{
    QString path;
    qint64 sizeWhenComplete;
};

class ArrivalQueueTest : public testing::Test
{
protected:
    ArrivalQueueTest()
    {
        m_queue.SetSettleTime(500ms);
        QObject::connect(&m_queue, &ArrivalQueue::FileComplete, [this](const QString &path, quint64) {
            m_completed << Completed{path, QFile(path).size()};
        });
    }
    // Keeps the event loop running, which the queue needs to make progress. It also returns when
    // more files than asked for have come, so tests check the exact count themselves.
    bool WaitForCompleted(int count, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return m_completed.size() >= count; }, timeoutMs);
    }

    ScratchFolder m_folder;
    ArrivalQueue m_queue;
    QList<Completed> m_completed;
};
} // namespace

TEST_F(ArrivalQueueTest, AFileWrittenInPiecesOverThreeSecondsIsPassedOnOnceAfterTheLastWrite)
{
    const QString path = m_folder.Path() + "slow.doc";
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    m_queue.Add(path, 1);
    for (int piece = 0; piece < 6; ++piece) {
        writer.write(QByteArray(1000, 'x'));
        writer.flush();
        // Each pause is as long as the settle time, so quiet alone could release the file; the
        // open writer has to hold it back.
        QTest::qWait(500);
        EXPECT_TRUE(m_completed.isEmpty()) << "passed on during piece " << piece;
    }
    writer.close();
    ASSERT_TRUE(WaitForCompleted(1));
    // Longer than the settle time, to give a second report the chance to appear.
    QTest::qWait(700);
    ASSERT_EQ(m_completed.size(), 1);
    EXPECT_EQ(m_completed.front().sizeWhenComplete, 6000);
}

TEST_F(ArrivalQueueTest, AWriterThatClosesBetweenPiecesIsWaitedForByTheSettleTime)
{
    // Writers on another machine: this one cannot see their open files.
    const QString path = m_folder.Path() + "remote.doc";
    // The pauses of 200 ms stay far below these two seconds, so every new piece arrives before the
    // file counts as settled.
    m_queue.SetSettleTime(2s);
    m_queue.Add(path, 1);
    for (int piece = 0; piece < 5; ++piece) {
        QFile writer(path);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        writer.write(QByteArray(1000, 'x'));
        writer.close();
        QTest::qWait(200);
    }
    ASSERT_TRUE(WaitForCompleted(1));
    EXPECT_EQ(m_completed.front().sizeWhenComplete, 5000);
}

TEST_F(ArrivalQueueTest, CompleteFilesLeaveInTheOrderTheyWereReportedAndOnlyOnce)
{
    // Deliberately not in alphabetical order, so a queue that sorts by name would fail.
    const QStringList paths = {m_folder.Write("b.doc", "x"), m_folder.Write("a.doc", "x"),
                               m_folder.Write("c.doc", "x")};
    for (const QString &path : paths)
        m_queue.Add(path, 1);
    // Adding a waiting file again neither makes a second entry nor moves it to the back.
    m_queue.Add(paths[1], 1);
    EXPECT_EQ(m_queue.Count(), 3);
    ASSERT_TRUE(WaitForCompleted(3));
    QTest::qWait(300);
    QStringList order;
    for (const Completed &completed : m_completed)
        order << completed.path;
    EXPECT_EQ(order, paths);
}

TEST_F(ArrivalQueueTest, AFileStillBeingWrittenHoldsUpNoOther)
{
    const QString busy = m_folder.Path() + "busy.doc";
    QFile writer(busy);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    m_queue.Add(busy, 1);
    const QString done = m_folder.Write("done.doc", "x");
    m_queue.Add(done, 2);
    ASSERT_TRUE(WaitForCompleted(1));
    // The busy file was added first, yet the later one overtakes it.
    EXPECT_EQ(m_completed.front().path, done);
    writer.close();
    ASSERT_TRUE(WaitForCompleted(2));
    EXPECT_EQ(m_completed.back().path, busy);
}

TEST_F(ArrivalQueueTest, AFileKeptOpenIsPassedOnAtTheBoundAndAGoneOneAtOnce)
{
    m_queue.SetBound(4s);
    const QString busy = m_folder.Path() + "busy.doc";
    QFile writer(busy);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write("x");
    writer.flush();
    m_queue.Add(busy, 1);
    m_queue.Add(m_folder.Path() + "gone.doc", 1);
    ASSERT_TRUE(WaitForCompleted(1));
    EXPECT_EQ(m_completed.front().path, m_folder.Path() + "gone.doc");
    QTest::qWait(1000);
    EXPECT_EQ(m_completed.size(), 1); // still open, bound not reached
    // The writer is still open here, so only the four-second bound can release the file.
    ASSERT_TRUE(WaitForCompleted(2));
    EXPECT_EQ(m_completed.back().path, busy);
}
