#include "core/convert/worddriver.h"
#include "core/state/conversionoptions.h"
#include "desktop/sendkeythread.h"
#include "tests/common/accessibilitydesktop.h"
#include "tests/common/scratchfolder.h"
#include "tests/core/fakeword.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const auto *const desktop = ::testing::AddGlobalTestEnvironment(new AccessibilityDesktop);

// The test dialog under the office's program name; empty when it can't be copied.
QString OfficeNamedDialogProgram(const ScratchFolder &folder)
{
    const QString program = folder.Path() + "soffice.bin";
    if (!QFile::copy(TestDialog::ProgramPath(), program))
        return QString();
    QFile::setPermissions(program, QFile::permissions(TestDialog::ProgramPath()));
    return program;
}

// An office whose open call shows an import question, as the word processor's
// own process ("soffice.bin"), and blocks until the question is answered.
class QuestioningWordApplication : public FakeWordApplication
{
public:
    QuestioningWordApplication(WordJournal &journal, QString officeProgram)
        : FakeWordApplication(journal), m_officeProgram(std::move(officeProgram))
    {
    }

    WordResult<std::unique_ptr<WordDocument>> Open(const QString &path, const WordOpenOptions &options) override
    {
        TestDialog question({"--caption", "WordPerfect Import Options"}, m_officeProgram);
        answered = question.WaitForReport("clicked First");
        return FakeWordApplication::Open(path, options);
    }

    bool answered = false;

private:
    QString m_officeProgram;
};

TEST(WordDriverDialogs, TheOpenCallsImportQuestionOfTheOfficeIsAnsweredWithItsFirstButton)
{
    ScratchFolder folder;
    const QString officeProgram = OfficeNamedDialogProgram(folder);
    ASSERT_FALSE(officeProgram.isEmpty());
    WordJournal journal;
    QuestioningWordApplication application(journal, officeProgram);
    WordDriver driver(application, [] {}, folder.Path() + "plugin.bas", SendKeyThreadWatchdogs());

    const auto opened = driver.OpenDocument("/in/report.wpd", "/out/report.pdf", ConversionOptionsState{});
    EXPECT_TRUE(opened.Ok()) << opened.error.toStdString();
    EXPECT_TRUE(application.answered);
}

// One of this program's offices, whose question is already on screen when
// its open call begins.
class OwnOfficeApplication : public FakeWordApplication
{
public:
    OwnOfficeApplication(WordJournal &journal, TestDialog &question)
        : FakeWordApplication(journal), m_question(question)
    {
    }

    qint64 ProcessId() override { return m_question.ProcessId(); }
    WordResult<std::unique_ptr<WordDocument>> Open(const QString &path, const WordOpenOptions &options) override
    {
        answered = m_question.WaitForReport("clicked First");
        return FakeWordApplication::Open(path, options);
    }

    bool answered = false;

private:
    TestDialog &m_question;
};

// The user's own LibreOffice ("soffice.bin" too) shows the same question
// first: only the question of the office the call went to is answered.
TEST(WordDriverDialogs, AQuestionOfAnotherOfficeIsNeverAnswered)
{
    ScratchFolder folder;
    const QString officeProgram = OfficeNamedDialogProgram(folder);
    ASSERT_FALSE(officeProgram.isEmpty());
    TestDialog foreign({"--caption", "WordPerfect Import Options"}, officeProgram);
    ASSERT_FALSE(WaitForWindow({"soffice.bin", "WordPerfect", {}, {}}).IsNull());
    TestDialog own({"--caption", "WordPerfect Import Options"}, officeProgram);
    ASSERT_FALSE(WaitForWindow({"soffice.bin", "WordPerfect", {}, {}, {own.ProcessId()}}).IsNull());
    WordJournal journal;
    OwnOfficeApplication application(journal, own);
    WordDriver driver(application, [] {}, folder.Path() + "plugin.bas", SendKeyThreadWatchdogs());

    const auto opened = driver.OpenDocument("/in/report.wpd", "/out/report.pdf", ConversionOptionsState{});
    EXPECT_TRUE(opened.Ok()) << opened.error.toStdString();
    EXPECT_TRUE(application.answered);
    EXPECT_FALSE(foreign.Reports().join('\n').contains("clicked")) << foreign.Reports().join('\n').toStdString();
}

} // namespace
