/*
 * Runs the converter as a separate process in a ProgramSandbox and judges it by exit code, output
 * streams, log files and the files it leaves. The tests of the CommandLineProgram fixture mostly
 * share one static sandbox, so set.ini, the logs and the converted files of one test are still
 * there for the next; fresh documents therefore go into folders of their own below work/. Where a
 * language or a watch list would disturb the others, a test builds its own sandbox. The tests on
 * locking, signals and watches wait for a visible sign of progress before they act.
 */
#include "tests/common/documentfixtures.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Returns paths relative to the folder, sorted by name at each level. A subfolder's files come
// back from the recursion relative to it and get its name in front, so notes.pdf in sub becomes
// "sub/notes.pdf". An empty or absent folder adds nothing, and hidden entries are left out because
// the filter does not ask for them.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (info.isDir()) {
            for (const QString &file : FilesBelow(info.absoluteFilePath()))
                files << info.fileName() + '/' + file;
        } else {
            files << info.fileName();
        }
    }
    return files;
}

// A Ghostscript of the sandbox whose every pass waits the given seconds and
// leaves a line in passesFile as it begins.
QString WriteSlowGhostscript(const ProgramSandbox &sandbox, const QString &passesFile, int seconds)
{
    // A call without QarvoJobEnd among its arguments is handed over to /usr/bin/gs by exec,
    // undelayed. Otherwise the script feeds its standard input to the real Ghostscript line by
    // line and pauses at a line holding QarvoJob. The note is written before the sleep, so a test
    // that sees passesFile knows the pass is still under way. IFS= and -r keep blanks and
    // backslashes of the PostScript intact.
    const QString ghostscript = sandbox.Folder().Write(
        "bin/gs/bin/gs", QString("#!/bin/sh\n"
                                 "case \"$*\" in *QarvoJobEnd*) ;; *) exec /usr/bin/gs \"$@\" ;; esac\n"
                                 "while IFS= read -r line; do\n"
                                 "  case \"$line\" in *QarvoJob*) echo pass >> '%1'; sleep %2 ;; esac\n"
                                 "  printf '%s\\n' \"$line\"\n"
                                 "done | /usr/bin/gs \"$@\"\n")
                             .arg(passesFile)
                             .arg(seconds)
                             .toUtf8());
    // Without the execute bit the program could not start the script. setPermissions replaces the
    // whole set, so read and write have to be named again.
    QFile::setPermissions(ghostscript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ghostscript;
}

// One sandbox for the suite: the office starts once per run, so the runs are
// few and each checks several things.
class CommandLineProgram : public testing::Test
{
protected:
    // Leaves in/ with letter.rtf, letter.docx, page.html and the lock file, and in/sub/ with
    // notes.txt and letter.doc. The tests below rely on exactly this set, so a further file here
    // changes their counts and lists.
    static void SetUpTestSuite()
    {
        s_sandbox = new ProgramSandbox;
        const ScratchFolder &folder = s_sandbox->Folder();
        folder.Write("work/in/letter.rtf", kRhubarbRtf);
        folder.Write("work/in/page.html", kLighthouseHtml);
        folder.Write("work/in/sub/notes.txt", kMeadowText);
        // It matches *.* like the others, but a run has to pass over it: it may neither be
        // converted nor raise the number of errors.
        folder.Write("work/in/~$a.doc", "office lock file");
        // Word documents made by the program itself from the rich text.
        const QString in = s_sandbox->Work() + "in/";
        // Without /d: the result lands beside its source, which gives in/ two files with the base
        // name letter.
        ProgramSandbox::Result made = s_sandbox->Run({"/f:12", in + "letter.rtf"});
        ASSERT_EQ(made.exitCode, 0) << made.standardError.toStdString();
        // The same base name in another folder, to show that only targets in the same folder
        // collide.
        made = s_sandbox->Run({"/f:0", "/d:" + in + "sub", in + "letter.rtf"});
        ASSERT_EQ(made.exitCode, 0) << made.standardError.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    // Static because GoogleTest builds a new fixture object for each test. It is valid only
    // between SetUpTestSuite and TearDownTestSuite, which own it.
    static ProgramSandbox *s_sandbox;
};
ProgramSandbox *CommandLineProgram::s_sandbox = nullptr;
} // namespace

TEST_F(CommandLineProgram, FolderTreeToPdfUnderADestinationFolder)
{
    const QString out = s_sandbox->Work() + "pdf/";
    // The bracketed prefix keeps the source folders below the destination, and /s takes in the
    // subfolder. Without the kept tree sub/letter.doc would claim letter.pdf as well.
    const ProgramSandbox::Result result =
        s_sandbox->Run({"/f:-1", "/s", "/d:[With Same File Tree]" + out, s_sandbox->Work() + "in/*.*"});
    // letter.docx and letter.rtf both map to letter.pdf: the later one is refused.
    EXPECT_EQ(result.exitCode, 1) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains("Error, Can't convert " + s_sandbox->Work() + "in/letter.rtf! " +
                                              "Error Reason is " + out + "letter.pdf was already written from " +
                                              s_sandbox->Work() + "in/letter.docx"))
        << result.standardError.toStdString();
    // Comparing the whole list also catches files too many, such as a PDF made from the lock file
    // or a leftover of the refused source.
    EXPECT_EQ(FilesBelow(out), (QStringList{"letter.pdf", "page.pdf", "sub/letter.pdf", "sub/notes.pdf"}));
    EXPECT_TRUE(PdfText(out + "letter.pdf").contains("rhubarb"));
    EXPECT_TRUE(PdfText(out + "sub/letter.pdf").contains("rhubarb")); // from the .doc
    EXPECT_TRUE(PdfText(out + "page.pdf").contains("lighthouse"));
    EXPECT_TRUE(PdfText(out + "sub/notes.pdf").contains("meadow"));
    // Five sources less the refused letter.rtf make four successes.
    EXPECT_EQ(result.standardOutput.count("successfully convert"), 4);
    EXPECT_FALSE(result.standardOutput.contains("~$a.doc"));
}

TEST_F(CommandLineProgram, PageImagesWordFormatsAndDatePatterns)
{
    const QString in = s_sandbox->Work() + "in/";
    const QString out = s_sandbox->Work() + "formats/";
    // A page image format writes numbered files, so the first page of letter.docx is letter-01.png
    // and not letter.png.
    EXPECT_EQ(s_sandbox->Run({"/f:-6", "/d:" + out, in + "letter.docx"}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(out + "letter-01.png"));
    // /dfn: gives the complete target path where /d: gives a folder. The blank in the name checks
    // that the path stays in one piece.
    EXPECT_EQ(s_sandbox->Run({"/f:12", "/dfn:" + out + "final name.docx", in + "page.html"}).exitCode, 0);
    QFile docx(out + "final name.docx");
    ASSERT_TRUE(docx.open(QIODevice::ReadOnly));
    // A .docx is a ZIP archive and begins with these two bytes; the check shows that the content,
    // not just the name, has the new format.
    EXPECT_TRUE(docx.read(2) == "PK");
    // The asterisk takes the source's base name and yyyy the year, giving a name of the form
    // letter-2001.pdf.
    EXPECT_EQ(s_sandbox->Run({"/f:-1", "/d:" + out + "[Specified File]*-yyyy", in + "letter.rtf"}).exitCode, 0);
    const QStringList dated = QDir(out).entryList({"letter-*.pdf"});
    ASSERT_EQ(dated.size(), 1);
    // Four digits of whatever value pass, so the test needs no clock, while a pattern left as the
    // literal "yyyy" fails.
    EXPECT_TRUE(QRegularExpression("^letter-\\d{4}\\.pdf$").match(dated.first()).hasMatch()) << dated.first().toStdString();
}

TEST_F(CommandLineProgram, ExitCodeCountsTheErrorLines)
{
    const QString bad = s_sandbox->Work() + "bad/";
    // Three kinds of damage: bytes of no document format, plain text, and a ZIP signature with no
    // archive behind it. All of them must end as errors, none as a PDF of the raw content.
    s_sandbox->Folder().Write("work/bad/one.docx", QByteArray(3000, '\x07'));
    s_sandbox->Folder().Write("work/bad/two.docx", "not a zip at all");
    s_sandbox->Folder().Write("work/bad/three.docx", "PK\x03\x04 truncated");
    s_sandbox->Folder().Write("work/bad/skip-old.docx", "excluded by /e:");
    // The pattern is written in capitals and the file name is not, so this also checks that /e:
    // ignores case.
    ProgramSandbox::Result result = s_sandbox->Run({"/f:-1", "/e:OLD", bad + "*.docx"});
    EXPECT_EQ(result.exitCode, 3) << result.standardOutput.toStdString();
    EXPECT_EQ(result.standardError.count("Error, Can't convert " + bad), 3);
    EXPECT_FALSE(result.standardError.contains("skip-old"));
    EXPECT_TRUE(QDir(bad).entryList({"*.pdf"}).isEmpty());

    // Read before the further runs below add errors of their own. A count of exactly 3 also means
    // that no such line of an earlier run is in the file, though the folder tree test causes one
    // in this sandbox.
    const QByteArray errorLog = s_sandbox->Folder().Read("bin/error.log");
    EXPECT_EQ(errorLog.count("Error, Can't convert "), 3);
    EXPECT_TRUE(errorLog.endsWith("\r\n"));
    // Two characters before the dot, so error.log does not match. The size is asserted because
    // first() needs an entry.
    const QStringList dayLogs = QDir(s_sandbox->ProgramDir()).entryList({"??.log"});
    ASSERT_EQ(dayLogs.size(), 1);
    const QByteArray dayLog = s_sandbox->Folder().Read("bin/" + dayLogs.first());
    EXPECT_TRUE(QRegularExpression("\\d\\d:\\d\\d:\\d\\d   Error, Can't convert ").match(QString::fromUtf8(dayLog)).hasMatch());

    result = s_sandbox->Run({"/f:-1", s_sandbox->Work() + "missing/"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("Error, \"" + s_sandbox->Work() + "missing/\" is not exists!"));

    // One wrong argument gives two lines, the unknown number and then the lack of a usable format,
    // hence exit code 2.
    result = s_sandbox->Run({"/f:77", s_sandbox->Work() + "in/"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.standardError.contains("Error, File Format 77 do not exist!"));
    EXPECT_TRUE(result.standardError.contains("Error, Can't get Destination File Format!"));

    // A pattern that matches nothing is an error and not an empty success.
    result = s_sandbox->Run({"/f:-1", s_sandbox->Work() + "in/*.xyz"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("Error Reason is \"Can't find files\""));
}

TEST_F(CommandLineProgram, GermanCatalogueWordsTheErrorLine)
{
    // A sandbox of its own, because the language would stay in the shared set.ini and change the
    // English messages that the other tests compare.
    const ProgramSandbox german;
    german.Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\nLanguage=de\r\n");
    const ProgramSandbox::Result result = german.Run({"/f:-1", german.Work() + "nowhere/"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("Fehler")) << result.standardError.toStdString();
    // Guards against a line that is only partly translated.
    EXPECT_FALSE(result.standardError.contains("is not exists"));
}

TEST_F(CommandLineProgram, ASecondRunWaitsForTheOneHoldingTheLock)
{
    // Stands in for a first run: holds the run lock the program takes.
    const QString lockPath = s_sandbox->RuntimeDir() + "Qarvo Document Converter COM";
    // O_CREAT makes the file but not its folder, which may not exist before a first run.
    QDir().mkpath(s_sandbox->RuntimeDir());
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open descriptor, so it lasts until the unlock further down, and the
    // program, which opens the file itself, has to wait for it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    QProcess second;
    s_sandbox->Start(second, {"/f:-1", s_sandbox->Work() + "nowhere/"});
    ASSERT_TRUE(second.waitForStarted());
    // It says once that it waits, and goes on waiting while the lock is held.
    second.setReadChannel(QProcess::StandardError);
    // The message may arrive in pieces, so they are gathered up to the line end. A silent program
    // ends the loop after 60 seconds, and the comparison then fails.
    QByteArray waiting;
    while (!waiting.contains('\n') && second.waitForReadyRead(60000))
        waiting += second.readAllStandardError();
    EXPECT_EQ(waiting, "Waiting for another run of Qarvo Document Converter COM to end ...\n");
    // Here the timeout is the wanted result: after three more seconds the process must still be
    // running.
    EXPECT_FALSE(second.waitForFinished(3000));
    ::flock(fd, LOCK_UN);
    ::close(fd);
    // Once the lock is free the run does its ordinary work. Exit code 1 comes from the missing
    // folder, the one error it was given.
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitCode(), 1);
}

// Ctrl+C while one office's file is in its Ghostscript pass (each job of
// this kept Ghostscript starts late and notes that it began): that file is
// converted, nothing after the files in flight starts, and the run ends with
// its one "stopped" line.
TEST_F(CommandLineProgram, CtrlCDuringAGhostscriptPassFinishesThatFile)
{
    // With a single office the sources are taken in order, which is what lets the test name
    // 0letter.pdf as the first result.
    s_sandbox->Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\nOffice Processes=1\r\n");
    const QString passes = s_sandbox->Work() + "slow-passes";
    const QString ghostscript = WriteSlowGhostscript(*s_sandbox, passes, 3);
    for (int i = 0; i < 4; ++i)
        s_sandbox->Folder().Write(QString("work/slow/%1letter.rtf").arg(i), kRhubarbRtf);
    QProcess run;
    s_sandbox->Start(run, {"/f:-1", s_sandbox->Work() + "slow/*.rtf"});
    ASSERT_TRUE(run.waitForStarted());
    // Polls up to 1200 times at 100 ms, two minutes in all, for the note the script leaves.
    for (int pass = 0; pass < 1200 && !QFileInfo::exists(passes) && run.state() == QProcess::Running; ++pass)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(passes)) << "no Ghostscript pass began";
    ::kill(pid_t(run.processId()), SIGINT);
    ASSERT_TRUE(run.waitForFinished(120000));
    // The sandbox is shared, so a script left here would slow down the tests that follow.
    QFile::remove(ghostscript);
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
    // A signal that the program does not handle would end it as CrashExit; this shows that it
    // closed down by itself.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1) << errors.toStdString();
    // The file whose pass the stop met, and at most the one the office had
    // taken meanwhile; their PDFs hold the letter.
    const QStringList converted = QDir(s_sandbox->Work() + "slow").entryList({"*.pdf"});
    // Asserted, since first() below must not meet an empty list.
    ASSERT_GE(converted.size(), 1);
    EXPECT_LE(converted.size(), 2);
    EXPECT_EQ(converted.first(), "0letter.pdf");
    for (const QString &pdf : converted)
        EXPECT_TRUE(PdfText(s_sandbox->Work() + "slow/" + pdf).contains("rhubarb")) << pdf.toStdString();
    EXPECT_EQ(output.count("successfully convert"), converted.size());
    // The files left over share one line: with 2 of the 4 converted it reads "2 files were not
    // converted", and the exit code stays 1 rather than 2.
    EXPECT_EQ(errors.count("Error"), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(
        QString("Error, the conversion was stopped: %1 files were not converted").arg(4 - converted.size())))
        << errors.toStdString();
}

TEST_F(CommandLineProgram, CtrlCOrSigtermStopsTheRunCountsTheRestAndKeepsTheLog)
{
    // Two offices whatever the machine: each may have one Ghostscript pass in flight at the stop.
    constexpr int kOffices = 2;
    s_sandbox->Folder().Write("bin/set.ini", QStringLiteral("[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                            "Office Processes=%1\r\n").arg(kOffices).toUtf8());
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        // Each signal gets a folder of its own, so the PDFs of the first round are not counted in
        // the second. Two digits in the file names keep copy02 before copy10.
        const QString folder = QString("many%1/").arg(signalNumber);
        for (int i = 0; i < 12; ++i)
            s_sandbox->Folder().Write(QString("work/%1copy%2.rtf").arg(folder).arg(i, 2, 10, QChar('0')), kRhubarbRtf);
        QProcess run;
        s_sandbox->Start(run, {"/f:-1", s_sandbox->Work() + folder + "*.rtf"});
        ASSERT_TRUE(run.waitForStarted());
        QByteArray output;
        // Waits for a first success so that the signal falls into the middle of the batch. What is
        // read here is gone from the process, so the text is gathered and the rest added after the
        // end.
        while (!output.contains("successfully convert") && run.state() == QProcess::Running) {
            run.waitForReadyRead(1000);
            output += run.readAllStandardOutput();
        }
        ::kill(pid_t(run.processId()), signalNumber);
        ASSERT_TRUE(run.waitForFinished(120000));
        output += run.readAllStandardOutput();
        const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        const int converted = int(QDir(s_sandbox->Work() + folder).entryList({"*.pdf"}).size());
        EXPECT_GE(converted, 1);
        // All 12 done would mean that the signal came too late or was ignored.
        EXPECT_LT(converted, 12);
        EXPECT_EQ(output.count("successfully convert"), converted);
        // The files in flight were finished, none failed by the stop; a
        // stopped run is no success: its one line counts the files left.
        EXPECT_FALSE(errors.contains("was stopped\"")) << errors.toStdString();
        EXPECT_EQ(run.exitCode(), 1);
        EXPECT_TRUE(errors.contains(QString("Error, the conversion was stopped: %1 files were not converted")
                                        .arg(12 - converted)))
            << errors.toStdString();
        const QStringList dayLogs = QDir(s_sandbox->ProgramDir()).entryList({"??.log"});
        ASSERT_EQ(dayLogs.size(), 1);
        // At least, not exactly: the log also keeps the successes of earlier runs in this sandbox.
        EXPECT_GE(s_sandbox->Folder().Read("bin/" + dayLogs.first()).count("successfully convert"), converted);
    }
}

// With "Auto Start Watch When Run" on (as it is unless turned off), the
// watches run for the length of a command-line run: a file dropped into a
// watched folder meanwhile is converted before the run ends, and a watched
// file that fails is no error of the run's own batch.
TEST(CommandLineWatches, AFileDroppedDuringTheRunIsConvertedAndItsFaultIsNotTheRuns)
{
    const ProgramSandbox sandbox;
    const QString in = sandbox.Work() + "in";
    const QString out = sandbox.Work() + "out";
    // Only *.ps is watched, and in a folder apart from the batch, so the watch and the run never
    // compete for a file.
    sandbox.WriteWatchList(in, out, "*.ps");
    // Each Ghostscript pass takes a few seconds, so the batch outlasts the drop.
    const QString passes = sandbox.Work() + "passes";
    sandbox.Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\nOffice Processes=1\r\n");
    WriteSlowGhostscript(sandbox, passes, 4);
    for (int i = 0; i < 4; ++i)
        sandbox.Folder().Write(QString("work/batch/%1letter.rtf").arg(i), kRhubarbRtf);
    QProcess run;
    sandbox.Start(run, {"/f:-1", sandbox.Work() + "batch/*.rtf"});
    ASSERT_TRUE(run.waitForStarted());
    for (int pass = 0; pass < 1200 && !QFileInfo::exists(passes) && run.state() == QProcess::Running; ++pass)
        QThread::msleep(100);
    ASSERT_TRUE(QFileInfo::exists(passes)) << "no Ghostscript pass began";
    // Written only after a pass has begun, so the watch has to notice files that were not there
    // when the program started.
    sandbox.Folder().Write("work/in/dropped.ps",
                           "%!PS\n/Helvetica findfont 20 scalefont setfont 72 700 moveto (dropped page) show showpage\n");
    // An unknown operator makes Ghostscript fail, which gives the watch one faulty file beside a
    // good one.
    sandbox.Folder().Write("work/in/broken.ps", "%!PS\nnosuchoperator\nshowpage\n");
    ASSERT_TRUE(run.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(QDir(sandbox.Work() + "batch").entryList({"*.pdf"}).size(), 4);
    ASSERT_TRUE(QFile::exists(out + "/dropped.pdf")) << output.toStdString() << errors.toStdString();
    EXPECT_TRUE(PdfText(out + "/dropped.pdf").contains("dropped page"));
    EXPECT_FALSE(QFile::exists(out + "/broken.pdf"));
    // The fault has to be reported somewhere; which of the two streams carries it is left open.
    EXPECT_TRUE((output + errors).contains("broken.ps")) << output.toStdString() << errors.toStdString();
    // The batch itself had no error, so the failed broken.ps must not show in the exit code.
    EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
}
