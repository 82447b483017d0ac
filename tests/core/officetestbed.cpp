/*
 * Keeps one office, its renderer and its scratch folder alive across tests. The bed is built by
 * the first Get() and dropped by the environment's TearDown. Its sample document goes through the
 * real dispatcher once, and later calls get the stored path. The free functions at the end let
 * tests look into the files a conversion made.
 */
#include "tests/core/officetestbed.h"

#include "engines/documents/printservice.h"
#include "postscript/pdf/pdfclaimcheck.h"
#include "support/processes/processrunner.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The bed sits behind a pointer so that End() can destroy it at a chosen moment rather than at
// static destruction, when the application object is gone.
std::unique_ptr<OfficeTestBed> &Instance()
{
    static std::unique_ptr<OfficeTestBed> bed;
    return bed;
}

// Quits the office before the application object goes away.
class OfficeTestBedEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { OfficeTestBed::End(); }
};

// Registration happens while statics are initialised, ahead of the test run. GoogleTest takes
// ownership of the environment, so nothing here deletes it.
[[maybe_unused]] const auto *environment = ::testing::AddGlobalTestEnvironment(new OfficeTestBedEnvironment);

OfficeSessionServices Services(GhostscriptRenderer &renderer)
{
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    // The lambda keeps a reference, so the renderer must outlive the session. The header declares
    // m_renderer before m_session, which makes it built earlier and destroyed later.
    services.locateGhostscript = [&renderer] { return renderer.LocateGhostscript(); };
    services.programDir = QStringLiteral(QARVO_PROGRAM_DIR) + '/';
    return services;
}

} // namespace

OfficeTestBed &OfficeTestBed::Get()
{
    if (!Instance())
        Instance().reset(new OfficeTestBed);
    return *Instance();
}

void OfficeTestBed::End()
{
    Instance().reset();
}

OfficeTestBed::OfficeTestBed()
    : m_session(m_factory, Services(m_renderer))
{
}

DispatcherSettings OfficeTestBed::Settings(const QString &programDir) const
{
    DispatcherSettings settings;
    settings.helperDir = programDir.isEmpty() ? QStringLiteral(QARVO_PROGRAM_DIR) + '/' : programDir;
    settings.pluginDir = settings.helperDir;
    settings.printerJobCount = PrinterJobCount;
    settings.pdfClaimCheck = CheckPdfClaim;
    return settings;
}

ConversionOptions OfficeTestBed::Options(int formatNumber, const ConversionOptionsState &state) const
{
    return {state, m_outputSettings.GhostscriptOutputOf(formatNumber)};
}

QString OfficeTestBed::SampleDocx()
{
    // A failed try is remembered as well: with an error stored, the empty path comes back at once
    // instead of a second slow conversion.
    if (!m_sample.isEmpty() || !m_sampleError.isEmpty())
        return m_sample;
    const QString rtf = m_folder.Write("sample.rtf", "{\\rtf1\\ansi{\\fonttbl\\f0 Liberation Serif;}\\f0\\fs24 "
                                                     "First page of the quokka.\\page "
                                                     "Second page of the zebra.\\page "
                                                     "Third page of the yak.\\par}");
    const QString docx = m_folder.Path() + "sample.docx";
    DocumentDispatcher dispatcher(m_session, m_renderer, Settings());
    m_sampleError = dispatcher.ConvertDocument(rtf, docx, wdFormatXMLDocument, Options(wdFormatXMLDocument));
    if (m_sampleError.isEmpty())
        m_sample = docx;
    return m_sample;
}

int GhostscriptPageCount(const QString &file)
{
    // The bbox device draws nothing and reports one such line for each page, so a three-page file
    // counts as 3.
    const Result<CapturedRun> run =
        RunAndCapture("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", file}, 120);
    return int(run.value.text.count("%%HiResBoundingBox"));
}

QByteArray FileStart(const QString &path, int bytes)
{
    QFile file(path);
    // A file that can't be opened gives an empty array, and one shorter than the limit gives what
    // it has.
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}
