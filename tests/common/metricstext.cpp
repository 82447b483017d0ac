/*
 * Parses metrics in the Prometheus text format into samples that tests can look up by name and
 * labels. Parse splits the text into lines and hands each one that is neither empty nor a comment
 * to ParseSample; lines it refuses are counted, so a test can notice malformed output.
 */
#include "tests/common/metricstext.h"

#include <QStringList>

namespace {
// Reads name{labels} value from a line; false when it is no sample line.
bool ParseSample(const QString &line, MetricSample &sample)
{
    qsizetype at = 0;
    while (at < line.size() && line[at] != '{' && line[at] != ' ')
        ++at;
    sample.name = line.left(at);
    if (sample.name.isEmpty())
        return false;
    if (at < line.size() && line[at] == '{') {
        ++at;
        while (at < line.size() && line[at] != '}') {
            // Each round reads one key="value" pair, with at on the first character of the key.
            const qsizetype equals = line.indexOf('=', at);
            if (equals < 0 || equals + 1 >= line.size() || line[equals + 1] != '"')
                return false;
            const QString key = line.mid(at, equals - at);
            QString value;
            // Steps over the equals sign and the opening quote.
            at = equals + 2;
            for (; at < line.size() && line[at] != '"'; ++at) {
                if (line[at] != '\\') {
                    value += line[at];
                    continue;
                }
                // After a backslash, n stands for a line break and any other character for itself,
                // so an escaped quote does not end the value.
                if (++at >= line.size())
                    return false;
                value += line[at] == 'n' ? QChar('\n') : line[at];
            }
            if (at >= line.size())
                return false;
            sample.labels.insert(key, value);
            ++at; // the closing quote
            if (at < line.size() && line[at] == ',')
                ++at;
        }
        if (at >= line.size())
            return false;
        ++at; // the closing brace
    }
    bool ok = false;
    // Only the first field is read; a timestamp after it is ignored.
    const QString value = line.mid(at).trimmed().section(' ', 0, 0);
    sample.value = value == "+Inf" ? qInf() : value.toDouble(&ok);
    return ok || value == "+Inf";
}
} // namespace

MetricsText MetricsText::Parse(const QString &text)
{
    MetricsText parsed;
    for (const QString &line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        MetricSample sample;
        if (ParseSample(line, sample))
            parsed.samples << sample;
        else
            ++parsed.unreadable;
    }
    return parsed;
}

// The labels must be equal as a whole: a sample with one label more is not found here, though
// Matching would return it.
std::optional<double> MetricsText::Value(const QString &name, const QMap<QString, QString> &labels) const
{
    for (const MetricSample &sample : samples) {
        if (sample.name == name && sample.labels == labels)
            return sample.value;
    }
    return std::nullopt;
}

QList<MetricSample> MetricsText::Matching(const QString &name, const QMap<QString, QString> &labels) const
{
    QList<MetricSample> matching;
    for (const MetricSample &sample : samples) {
        bool all = sample.name == name;
        // An absent label reads as an empty value, so contains is needed to tell it from one that
        // is present but empty.
        for (auto label = labels.begin(); all && label != labels.end(); ++label)
            all = sample.labels.value(label.key()) == label.value() && sample.labels.contains(label.key());
        if (all)
            matching << sample;
    }
    return matching;
}
