#include "core/conversionrequest.h"

#include "support/commandwords.h"
#include "support/textlib.h"

ConversionRequest::ConversionRequest(ConversionSource source, QString destination, ConversionFormat format,
                                     ConversionOptionsState options, GhostscriptOutput ghostscript,
                                     bool deleteSourceAfterConversion)
    : m_source(std::move(source))
    , m_destination(std::move(destination))
    , m_format(std::move(format))
    , m_options(std::move(options))
    , m_ghostscript(std::move(ghostscript))
    , m_deleteSource(deleteSourceAfterConversion)
{
}

QString ConversionRequest::OptionsBlock() const
{
    return BuildConversionOptions(m_options, GhostscriptOptionLines(m_ghostscript));
}

QString GhostscriptOptionLines(const GhostscriptOutput &output)
{
    if (output.deviceArguments.isEmpty())
        return QString();
    QStringList lines{"ghostscript=" + JoinCommandWords(output.deviceArguments)};
    if (!output.pageFilePattern.isEmpty())
        lines << "filenameformat=" + output.pageFilePattern;
    const WatermarkStamp &stamp = output.watermark;
    if (!stamp.text.isEmpty())
        lines << "watermarkstring=" + stamp.text << "watermarkfontname=" + stamp.fontName
              << "watermarkfontsize=" + stamp.fontSize << "watermarkfontcolor=" + QString::number(stamp.fontColor);
    return lines.join(kCrLf);
}
