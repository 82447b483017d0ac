#include "core/conversionoptions.h"
#include "core/worddriver.h"
#include "engines/sendkeythread.h"
#include "tests/common/accessibilitydesktop.h"
#include "tests/common/scratchfolder.h"
#include "tests/core/fakeword.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const auto *const desktop = ::testing::AddGlobalTestEnvironment(new AccessibilityDesktop);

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
    const QString officeProgram = folder.Path() + "soffice.bin";
    ASSERT_TRUE(QFile::copy(TestDialog::ProgramPath(), officeProgram));
    QFile::setPermissions(officeProgram, QFile::permissions(TestDialog::ProgramPath()));
    WordJournal journal;
    QuestioningWordApplication application(journal, officeProgram);
    WordDriver driver(application, [] {}, folder.Path() + "plugin.bas", SendKeyThreadWatchdogs());

    const auto opened = driver.OpenDocument("/in/report.wpd", "/out/report.pdf", ConversionOptionsState{});
    EXPECT_TRUE(opened.Ok()) << opened.error.toStdString();
    EXPECT_TRUE(application.answered);
}

} // namespace
