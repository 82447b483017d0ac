/*
 * Turns output settings into Ghostscript switches and assembles the words for one start of the
 * program. The device list built here comes back in GhostscriptStart, where GhostscriptCommandOf
 * moves it into the argument file. WritesPdf and PdfaPartOf recognise a job by the text of that
 * same list, so the spelling of "-sDEVICE=pdfwrite" and "-dPDFA=" has to agree between the
 * builders and these readers.
 */
#include "postscript/ghostscript/ghostscriptarguments.h"

#include "postscript/ghostscript/ghostscriptversion.h"
#include "postscript/settings/outputformatsettings.h"

namespace {
QStringList PdfArguments(const OutputFormatSettings &settings)
{
    const PdfSettings &pdf = settings.pdf;
    QStringList args{"-sDEVICE=pdfwrite",
                     "-dPDFSETTINGS=/" + pdf.optimize.Value(),
                     "-dCompatibilityLevel=" + pdf.compatibility.Value(),
                     "-dAutoRotatePages=/" + pdf.autoRotation.Value(),
                     "-r" + QString::number(pdf.resolution),
                     pdf.embedAllFonts ? QStringLiteral("-dEmbedAllFonts=true") : QStringLiteral("-dEmbedAllFonts=false")};
    // PDF/A keeps every page's look in sRGB; what PDF/A does not allow is left
    // out rather than giving up PDF/A (the prelude adds the output intent).
    if (const int part = PdfaPart(settings.PdfaChoice()); part > 0)
        args << "-dPDFA=" + QString::number(part) << QStringLiteral("-dPDFACompatibilityPolicy=1")
             << QStringLiteral("-sColorConversionStrategy=RGB");
    // Encryption switches are added as a group: without security the key length, passwords and
    // permissions all stay out, even when a password is enabled in the settings.
    if (!pdf.useSecurity)
        return args;
    if (pdf.key128)
        args << QStringLiteral("-dEncryptionR=3") << QStringLiteral("-dKeyLength=128");
    else
        args << QStringLiteral("-dEncryptionR=2") << QStringLiteral("-dKeyLength=40");
    if (pdf.openPasswordEnabled)
        args << "-sUserPassword=" + pdf.openPassword;
    if (pdf.changePasswordEnabled)
        args << "-sOwnerPassword=" + pdf.changePassword;
    // Sent whenever security is on, with or without a password.
    args << "-dPermissions=" + QString::number(settings.PdfPermissions());
    return args;
}

QStringList RasterArguments(const RasterPageSettings &page, const QStringList &extra = {})
{
    return QStringList{"-sDEVICE=" + page.colorType.Value()} + extra + QStringList{"-r" + page.resolution};
}

// The pointer leads into settings and lives no longer than they do. Null means the device has no
// raster page settings; ImageWord is one of these.
const RasterPageSettings *RasterPage(OutputDevice device, const OutputFormatSettings &settings)
{
    switch (device) {
    case OutputDevice::PNG: return &settings.png;
    case OutputDevice::TIFF: return &settings.tiff;
    case OutputDevice::FAX: return &settings.fax;
    case OutputDevice::JPEG: return &settings.jpeg;
    case OutputDevice::BMP: return &settings.bmp;
    case OutputDevice::PCX: return &settings.pcx;
    case OutputDevice::PNM: return &settings.pnm;
    case OutputDevice::PSD: return &settings.psd;
    default: return nullptr;
    }
}
} // namespace

QStringList GhostscriptDeviceArguments(OutputDevice device, const OutputFormatSettings &settings)
{
    switch (device) {
    case OutputDevice::PNG:
        if (!settings.PngBackgroundVisible())
            return RasterArguments(settings.png);
        // "16#" is PostScript's prefix for a hexadecimal number, so the value has to be bare hex
        // digits: "FF0000" gives "16#FF0000".
        return RasterArguments(settings.png, {"-dBackgroundColor=16#" + settings.pngBackground.Value()});
    case OutputDevice::JPEG:
        return {"-sDEVICE=" + settings.jpeg.colorType.Value(), "-r" + settings.jpeg.resolution,
                "-dJPEGQ=" + QString::number(settings.jpegQuality)};
    case OutputDevice::TIFF:
    case OutputDevice::FAX:
    case OutputDevice::BMP:
    case OutputDevice::PCX:
    case OutputDevice::PNM:
    case OutputDevice::PSD:
        // RasterPage has an entry for each of these six devices, so the pointer is not null. A
        // device added to this group needs an entry there as well.
        return RasterArguments(*RasterPage(device, settings));
    // Ghostscript 10 dropped pswrite and epswrite; their successors take the same level argument.
    case OutputDevice::PS:
        return {QStringLiteral("-sDEVICE=ps2write"), "-dLanguageLevel=" + settings.psLanguageLevel.Value()};
    case OutputDevice::PS2:
        return {QStringLiteral("-sDEVICE=ps2write")};
    case OutputDevice::EPS:
        return {QStringLiteral("-sDEVICE=eps2write"), "-dLanguageLevel=" + settings.epsLanguageLevel.Value()};
    case OutputDevice::PDF:
        return PdfArguments(settings);
    case OutputDevice::PXL:
        return {"-sDEVICE=" + settings.pxlDevice.Value(), "-dCompressMode=" + settings.pxlCompress.Value()};
    case OutputDevice::ImageWord:
        return {QStringLiteral("-sDEVICE=pngalpha"), "-r" + settings.imageWordResolution};
    }
    // The switch has no default label, so a compiler that checks enum switches can point out a
    // device without a case. Such a device would get an empty list.
    return {};
}

QString GhostscriptPageFilePattern(OutputDevice device, const OutputFormatSettings &settings)
{
    // RasterPage gives null for ImageWord, so without this test it would get the empty pattern of
    // a device that does not write one file per page.
    if (device == OutputDevice::ImageWord)
        return QStringLiteral("%d.png");
    const RasterPageSettings *page = RasterPage(device, settings);
    return page ? page->pattern : QString();
}

bool WritesPdf(const QStringList &deviceArguments)
{
    // Compares whole words of the list, so the device switch must stand as a word of its own.
    return deviceArguments.contains(QLatin1String("-sDEVICE=pdfwrite"));
}

GhostscriptCommand GhostscriptCommandOf(const GhostscriptStart &start)
{
    const bool server = start.kind == GhostscriptStart::Kind::Server;
    GhostscriptCommand command;
    // A server has neither -dBATCH nor "-": after its procedures Ghostscript
    // reads its standard input line by line as it comes ("-" would wait for
    // whole blocks). Each of its jobs reads where the print files and stamps
    // are and writes in its own folder only.
    command.arguments = QStringList{QStringLiteral("-dNOPAUSE"),
                                    server ? QStringLiteral("-dNOPROMPT") : QStringLiteral("-dBATCH"),
                                    QStringLiteral("-dSAFER")};
    if (server)
        command.arguments << "--permit-file-read=" + start.readableFolder + '*'
                          << "--permit-file-write=" + start.writableFolder + '/' << "-sQarvoJobEnd=" + start.jobEnd;
    command.argumentFileWords =
        GhostscriptVersionArguments(start.version, start.deviceArguments) + start.deviceArguments;
    // Ghostscript works through its words in order and runs an input when it reaches it, so the
    // device switches have to come before the inputs.
    if (!command.argumentFileWords.isEmpty())
        command.arguments << '@' + start.argumentFile;
    // A server gets no real output name at its start; each job sent to it later names its own.
    command.arguments << "-sOutputFile=" + (server ? QStringLiteral("/dev/null") : start.outputFile) << start.inputs;
    return command;
}

int PdfaPartOf(const QStringList &deviceArguments)
{
    if (!WritesPdf(deviceArguments))
        return 0;
    for (const QString &argument : deviceArguments) {
        // The "=" keeps "-dPDFACompatibilityPolicy=1" from matching. mid(7) drops the prefix, so
        // "-dPDFA=2" gives 2; text that is no number gives 0, the same as no PDF/A.
        if (argument.startsWith(QLatin1String("-dPDFA=")))
            return argument.mid(7).toInt();
    }
    return 0;
}
