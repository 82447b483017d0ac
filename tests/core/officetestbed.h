#pragma once

#include "core/convert/documentdispatcher.h"
#include "core/convert/officesession.h"
#include "core/state/conversionoptions.h"
#include "engines/bridge/unowordapplicationfactory.h"
#include "postscript/ghostscript/ghostscriptrenderer.h"
#include "postscript/settings/outputformatsettings.h"
#include "tests/common/documentfixtures.h"
#include "tests/common/scratchfolder.h"

#include <QString>
#include <memory>

// One office session for every test of the test program: office starts cost
// seconds. Made on first use, ended when the program's tests are done.
class OfficeTestBed
{
public:
    static OfficeTestBed &Get();
    static void End();

    OfficeSession &Session() { return m_session; }
    GhostscriptRenderer &Renderer() { return m_renderer; }
    // Dispatcher settings for a program folder (the built one when empty).
    DispatcherSettings Settings(const QString &programDir = {}) const;
    // The options of a file for a destination format, with the default output settings.
    ConversionOptions Options(int formatNumber, const ConversionOptionsState &state = {}) const;
    // A three-page Word document; its pages read "quokka", "zebra" and "yak".
    // Empty when it could not be made (the reason is in SampleError()).
    QString SampleDocx();
    QString SampleError() const { return m_sampleError; }

private:
    OfficeTestBed();

    UnoWordApplicationFactory m_factory;
    GhostscriptRenderer m_renderer;
    OfficeSession m_session;
    OutputFormatSettings m_outputSettings;
    ScratchFolder m_folder;
    QString m_sample;
    QString m_sampleError;
};

// Pages Ghostscript finds in a PostScript or PDF file.
int GhostscriptPageCount(const QString &file);
QByteArray FileStart(const QString &path, int bytes = 16);
