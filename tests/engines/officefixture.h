#pragma once

#include "core/interfaces/wordapplication.h"
#include "tests/common/documentfixtures.h"
#include "tests/common/scratchfolder.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

// Tests against one real office per test program run: started by the first
// test that needs it, quit when the suite ends.
class OfficeTest : public testing::Test
{
protected:
    static void TearDownTestSuite();
    static WordApplication &Office();

    // Opens a file that must open; fails the test otherwise.
    std::unique_ptr<WordDocument> OpenOrFail(const QString &path, const WordOpenOptions &options = {});
    // A file of the given kind made by the office from RTF text ("docx", "doc", "rtf", "odt").
    QString MakeDocument(const QString &name, const QByteArray &rtfBody, int saveFormat);

    ScratchFolder m_folder;
};

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// RTF with the given body in a metric-compatible font.
QByteArray Rtf(const QByteArray &body);
// Three pages, one line each.
QByteArray ThreePagesRtf();
// A paragraph with a comment on it.
QByteArray CommentedRtf();
// A small PNG picture.
QByteArray PngPicture();

// The office processes a process started (soffice.bin is its child).
QList<pid_t> OfficeChildren(pid_t parent = getpid());
