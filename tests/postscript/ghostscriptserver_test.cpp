/*
 * Runs real Ghostscript processes and checks that a server kept alive between jobs gives the same
 * results as a fresh process for each job. The fixture first makes two small PDFs with ordinary
 * runs; the tests then send them through a GhostscriptServer directly, or through RunGhostscript()
 * with a GhostscriptServerPool. Outputs are judged by page count, text or pixels, and the number
 * of servers by the gs child processes listed in /proc. That count covers the whole test process,
 * so a server left over from elsewhere would upset it.
 */
#include "postscript/ghostscript/ghostscriptrunner.h"
#include "postscript/ghostscript/ghostscriptserver.h"
#include "postscript/ghostscript/ghostscriptserverpool.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/files/programtempfolder.h"
#include "tests/common/scratchfolder.h"
#include "tests/postscript/ghostscriptfixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Its text shares no word with the three-page program, whose lines all contain "Page", so either
// text found in the wrong output shows that jobs were mixed.
const QByteArray kOnePage = "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Only leaf) show showpage\n";

// The Ghostscript processes this test process started and has not reaped.
QStringList GhostscriptChildren()
{
    QStringList children;
    const QString parent = QString::number(::getpid());
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        // Not every folder in /proc belongs to a process, and a process can end between the
        // listing and the open; both are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromUtf8(stat.readAll());
        // The line reads "pid (name) state parent ...". The name may itself hold blanks or
        // brackets, so the split starts two characters after the last bracket: "4711 (gs) S 4700
        // 1" leaves "S", "4700", "1", with the parent at index 1.
        const QStringList after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // The brackets make the name match whole, so a program called fake-gs is not counted. An
        // ended process keeps its entry until it is reaped, so an empty list means that the
        // servers were also waited for.
        if (line.contains("(gs)") && after.size() > 1 && after.at(1) == parent)
            children << pid;
    }
    return children;
}

// Every test gets its own instance, with fresh folders and freshly printed input files. The inputs
// lie in m_work and the results go to m_out, so a check for a missing output can't be misled by an
// input.
class GhostscriptServerRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so without Ghostscript each test
        // stops with this message.
        ASSERT_FALSE(m_gs.isEmpty()) << "Ghostscript is not installed";
        ASSERT_TRUE(m_work.isValid());
        m_threePages = PrintFile("three.pdf", ThreePagePostScript());
        m_onePage = PrintFile("one.pdf", kOnePage);
    }

    // A PDF in the program's temporary folder, where the office's print files are.
    QString PrintFile(const QString &name, const QByteArray &program)
    {
        const QString source = m_work.filePath(name + ".ps");
        QFile file(source);
        // EXPECT rather than ASSERT, because gtest's fatal checks can only return from a function
        // without a result. A failed write is therefore recorded and the run below still goes
        // ahead.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(program) == program.size());
        // Closing flushes the buffered program to disk before another process reads it.
        file.close();
        const QString pdf = m_work.filePath(name);
        // No pool is passed, so this is an ordinary run that leaves no server behind; the process
        // counts in the tests rely on that.
        EXPECT_EQ(RunGhostscript(m_gs, source, pdf, GhostscriptOutput{{"-sDEVICE=pdfwrite"}}), QString());
        return pdf;
    }

    const QString m_gs = LocateGhostscript();
    QTemporaryDir m_work{TempFolder() + "server-test-XXXXXX"};
    ScratchFolder m_out;
    QString m_threePages;
    QString m_onePage;
};

// The jobs alternate between long and short documents on one server, so pages or text carried over
// in either direction would change a page count or bring in the foreign text.
TEST_F(GhostscriptServerRuns, EachJobGetsOnlyItsOwnDocument)
{
    GhostscriptServer server(m_gs, {"-sDEVICE=pdfwrite"});
    ASSERT_TRUE(server.IsRunning());
    const struct
    {
        QString input;
        int pages;
        QString text;
        // Text of the other document, which must not turn up in this job's output.
        QString foreign;
    } jobs[] = {
        {m_threePages, 3, "Page three", "Only leaf"},
        {m_onePage, 1, "Only leaf", "Page"},
        {m_threePages, 3, "Page two", "Only leaf"},
    };
    int number = 0;
    for (const auto &job : jobs) {
        const QString output = m_out.Path() + QString("job%1.pdf").arg(++number);
        const Result<CapturedRun> run = server.Run({job.input}, output, 60, {});
        SCOPED_TRACE(run.value.text.toStdString());
        EXPECT_EQ(run.value.outcome, CapturedRun::Outcome::Finished);
        EXPECT_EQ(run.value.exitCode, 0);
        EXPECT_EQ(PdfPageCount(output), job.pages);
        EXPECT_TRUE(PdfText(output).contains(job.text));
        EXPECT_FALSE(PdfText(output).contains(job.foreign));
    }
    // Still one process after three jobs: none of them started another.
    EXPECT_EQ(GhostscriptChildren().size(), 1);
}

// A job's failure is told by its exit code, not by its outcome: the job still counts as Finished,
// with code 1. The server must outlive it, as the next job goes to the same object.
TEST_F(GhostscriptServerRuns, AFailedJobIsReportedInGhostscriptsWordsAndTheNextJobRuns)
{
    GhostscriptServer server(m_gs, {"-sDEVICE=pdfwrite"});
    const Result<CapturedRun> failed = server.Run({m_work.filePath("missing.pdf")}, m_out.Path() + "failed.pdf", 60, {});
    EXPECT_EQ(failed.value.outcome, CapturedRun::Outcome::Finished);
    EXPECT_EQ(failed.value.exitCode, 1);
    // The name PostScript gives the error of a file that can't be opened.
    EXPECT_TRUE(GhostscriptErrorText(failed.value.text).contains("undefinedfilename")) << failed.value.text.toStdString();
    EXPECT_FALSE(m_out.Exists("failed.pdf"));

    const Result<CapturedRun> next = server.Run({m_onePage}, m_out.Path() + "next.pdf", 60, {});
    EXPECT_EQ(next.value.exitCode, 0) << next.value.text.toStdString();
    EXPECT_EQ(PdfPageCount(m_out.Path() + "next.pdf"), 1);
}

// A job that never ends can't be taken back from a running server, so the process has to go with
// it. Each case therefore builds a server of its own.
TEST_F(GhostscriptServerRuns, AHungJobTakesTheServerDownAtTheBoundOrTheStop)
{
    QFile endless(m_work.filePath("endless.ps"));
    // An empty procedure repeated for ever: it prints nothing, writes no page and never returns to
    // the server.
    ASSERT_TRUE(endless.open(QIODevice::WriteOnly) && endless.write("%!PS\n{} loop\n") > 0);
    endless.close();
    const struct
    {
        int timeoutSeconds;
        bool stop;
        CapturedRun::Outcome outcome;
        const char *failure;
    } cases[] = {
        {1, false, CapturedRun::Outcome::TimedOut, "did not end within 1 seconds"},
        {60, true, CapturedRun::Outcome::Stopped, "was stopped"},
    };
    for (const auto &c : cases) {
        GhostscriptServer server(m_gs, {"-sDEVICE=pdfwrite"});
        int asked = 0;
        // The callback is asked again and again while the job runs. In the stop case it agrees at
        // the 21st question, long before the 60 seconds are over; in the other case it always
        // refuses, so only the one-second bound can end the job.
        const Result<CapturedRun> run = server.Run({endless.fileName()}, m_out.Path() + "endless.pdf", c.timeoutSeconds,
                                           [&] { return c.stop && ++asked > 20; });
        EXPECT_EQ(run.value.outcome, c.outcome);
        EXPECT_TRUE(run.error.contains(c.failure)) << run.error.toStdString();
        // Checked while the server object still exists, so it is Run() and not the destructor that
        // has to end and reap the process.
        EXPECT_FALSE(server.IsRunning());
        EXPECT_TRUE(GhostscriptChildren().isEmpty());
    }
}

// Device arguments decide which server a job gets: equal ones share a process, different ones get
// another beside it.
TEST_F(GhostscriptServerRuns, ThePoolKeepsOneServerForEachSettings)
{
    GhostscriptOutput plain{{"-sDEVICE=pdfwrite"}};
    GhostscriptOutput secret{{"-sDEVICE=pdfwrite", "-dEncryptionR=3", "-dKeyLength=128", "-sOwnerPassword=o",
                              "-sUserPassword=a (b)\\"}};
    {
        // The inner block ends the pool's life before the last check, which expects its servers to
        // be gone with it.
        GhostscriptServerPool pool;
        QStringList servers;
        for (const QString &name : {"a.pdf", "b.pdf"}) {
            const QString output = m_out.Path() + name;
            EXPECT_EQ(RunGhostscript(m_gs, m_threePages, output, plain, GhostscriptInput::PrintFile, 60, {}, &pool),
                      QString());
            EXPECT_EQ(PdfPageCount(output), 3);
            servers << GhostscriptChildren();
        }
        ASSERT_EQ(servers.size(), 2);
        // Equal process ids, so the second job went to the very process that did the first and not
        // to a replacement.
        EXPECT_EQ(servers.at(0), servers.at(1));

        const QString output = m_out.Path() + "secret.pdf";
        EXPECT_EQ(RunGhostscript(m_gs, m_onePage, output, secret, GhostscriptInput::PrintFile, 60, {}, &pool)
                      .toStdString(),
                  "");
        // Without the password the page count is -1, which shows that the file really is
        // encrypted. The password holds a blank, brackets and a backslash, characters with a
        // meaning in PostScript strings, and must still open the file exactly as typed.
        EXPECT_EQ(PdfPageCount(output), -1);
        EXPECT_EQ(PdfPageCount(output, "a (b)\\"), 1);
        EXPECT_EQ(GhostscriptChildren().size(), 2);
    }
    EXPECT_TRUE(GhostscriptChildren().isEmpty());
}

// Page images through one server: each job's pages are numbered from 1 and
// are the images an ordinary run makes, whatever the jobs before it; a job
// that fails leaves no page.
TEST_F(GhostscriptServerRuns, PageImagesOfEveryJobAreThoseOfAnOrdinaryRun)
{
    const GhostscriptOutput png{{"-sDEVICE=png16m", "-r36"}, "-%02d.png"};
    // The reference images come from a run without a pool; the low resolution of 36 dpi keeps them
    // small.
    ASSERT_EQ(RunGhostscript(m_gs, m_threePages, m_out.Path() + "ordinary.png", png, GhostscriptInput::PrintFile), "");
    GhostscriptServerPool pool;
    const struct
    {
        QString input;
        const char *name;
        int pages;
    } jobs[] = {{m_threePages, "first", 3}, {m_onePage, "one", 1}, {m_threePages, "100% sure", 3}};
    // The one-page job follows a three-page one, so page numbers that ran on would give
    // "one-04.png" in place of "one-01.png". The last name holds a percent sign, which must not be
    // taken for a page pattern.
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.name);
        EXPECT_EQ(RunGhostscript(m_gs, job.input, m_out.Path() + job.name + ".png", png, GhostscriptInput::PrintFile,
                                 60, {}, &pool),
                  QString());
        // Goes one page past the longest job, so a surplus page is noticed as well as a missing
        // one.
        for (int page = 1; page <= 4; ++page) {
            const QString file = QString("%1-%2.png").arg(job.name).arg(page, 2, 10, QChar('0'));
            EXPECT_EQ(m_out.Exists(file), page <= job.pages) << file.toStdString();
        }
        EXPECT_EQ(GhostscriptChildren().size(), 1) << "one server for all the jobs";
    }
    for (int page = 1; page <= 3; ++page) {
        const QString number = QString("-%1.png").arg(page, 2, 10, QChar('0'));
        // The last job is compared byte for byte, as it has the most jobs before it that could
        // have left something behind.
        EXPECT_EQ(m_out.Read("100% sure" + number), m_out.Read("ordinary" + number)) << page;
    }

    // It draws a page, then meets a name nobody defined.
    QFile broken(m_work.filePath("broken.ps"));
    // The first page is complete before the error comes, so "failed-01.png" would be there if
    // pages went straight to their final place and stayed.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("%!PS\nshowpage nosuchname\n") > 0);
    broken.close();
    EXPECT_TRUE(RunGhostscript(m_gs, broken.fileName(), m_out.Path() + "failed.png", png, GhostscriptInput::PrintFile,
                               60, {}, &pool)
                    .contains("undefined"));
    EXPECT_FALSE(m_out.Exists("failed-01.png"));
}

// The count of one after each job shows that the idle time runs from the last job and that the
// second job finds the first one's server or a single successor. Once the server has ended, the
// same pool must still serve a job.
TEST_F(GhostscriptServerRuns, AServerLeftIdleEnds)
{
    GhostscriptServerPool pool(std::chrono::milliseconds(300));
    const GhostscriptOutput plain{{"-sDEVICE=pdfwrite"}};
    for (const QString &name : {"a.pdf", "b.pdf"}) {
        EXPECT_EQ(RunGhostscript(m_gs, m_onePage, m_out.Path() + name, plain, GhostscriptInput::PrintFile, 60, {}, &pool),
                  QString());
        EXPECT_EQ(GhostscriptChildren().size(), 1);
    }
    // Polls for up to ten seconds in place of one fixed wait, so a slow machine doesn't fail the
    // test and a fast one doesn't wait.
    QDeadlineTimer deadline(10000);
    while (!GhostscriptChildren().isEmpty() && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(GhostscriptChildren().isEmpty());
    EXPECT_EQ(RunGhostscript(m_gs, m_onePage, m_out.Path() + "c.pdf", plain, GhostscriptInput::PrintFile, 60, {}, &pool),
              QString());
    EXPECT_EQ(PdfPageCount(m_out.Path() + "c.pdf"), 1);
}

TEST_F(GhostscriptServerRuns, AWatermarkIsStampedOnEveryPageOfEveryJob)
{
    OutputFormatSettings settings;
    settings.watermark.text = "CONFIDENTIAL";
    settings.watermark.fontSize = "72";
    settings.watermark.fontColor = 255; // red
    // Without Apply() the output taken below would still be the one without a watermark.
    settings.Apply();
    GhostscriptServerPool pool;
    // The second document goes through the same pool, so a stamp that held for the first job only
    // would be missed here.
    for (const QString &name : {"first", "second"}) {
        const QString output = m_out.Path() + name + ".pdf";
        EXPECT_EQ(RunGhostscript(m_gs, m_threePages, output, settings.GhostscriptOutputOf(-1),
                                 GhostscriptInput::PrintFile, 60, {}, &pool),
                  QString());
        // The finished PDF is drawn by a separate plain run, one image per page, so the stamp is
        // looked for in what a reader would see.
        const Result<CapturedRun> render = RunAndCapture(m_gs, {"-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw", "-r36",
                                                        "-sOutputFile=" + m_out.Path() + name + "-%d.ppm", output});
        ASSERT_EQ(render.value.exitCode, 0) << render.value.text.toStdString();
        for (int page = 1; page <= 3; ++page) {
            // The band is 0.12 wide as CountRedPixels() measures it, and only red inside it is
            // counted towards the check; the threshold of 200 pixels applies to each page by
            // itself.
            const RedPixels red = CountRedPixels(ReadPpm(m_out.Path() + name + QString("-%1.ppm").arg(page)), 0.12);
            EXPECT_GT(red.onDiagonal, 200) << name.toStdString() << " page " << page;
        }
    }
}

// A program that is no Ghostscript: it notes each start and ends at once.
TEST_F(GhostscriptServerRuns, AProgramThatIsNoServerGetsTheOrdinaryRunAndNoSecondServer)
{
    const QString starts = m_out.Path() + "starts.txt";
    // Each start appends its arguments as one line, so the number of lines is the number of
    // starts. The script exits with success but writes no output, which is why both jobs end with
    // the message below.
    const QString program = m_out.Write("fake-gs", "#!/bin/sh\necho \"$*\" >>\"" + starts.toUtf8() + "\"\n");
    // The shell has to read the script as well as start it, so both rights are needed.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    GhostscriptServerPool pool;
    for (const QString &name : {"first.pdf", "second.pdf"}) {
        const QString output = m_out.Path() + name;
        EXPECT_EQ(RunGhostscript(program, m_onePage, output, GhostscriptOutput{{"-sDEVICE=pdfwrite"}},
                                 GhostscriptInput::PrintFile, 60, {}, &pool),
                  "Ghostscript wrote no output file " + output);
    }
    QFile log(starts);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    // The version is asked once, before the first job.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), "--version");
    EXPECT_TRUE(lines.at(1).contains("-dNOPROMPT")) << "the server";
    EXPECT_TRUE(lines.at(2).contains("first.pdf"));
    EXPECT_TRUE(lines.at(3).contains("second.pdf"));
}
} // namespace
