#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// One sample line of the Prometheus text exposition format.
struct MetricSample
{
    QString name;
    QMap<QString, QString> labels; // values unescaped
    double value = 0;
};

// The samples of an exposition text, read as a scraper reads them (label
// values unescaped); a line it cannot read is left out and counted.
struct MetricsText
{
    QList<MetricSample> samples;
    int unreadable = 0;

    static MetricsText Parse(const QString &text);
    // The value of the sample with this name and exactly these labels.
    std::optional<double> Value(const QString &name, const QMap<QString, QString> &labels = {}) const;
    // The samples of a name whose labels include these.
    QList<MetricSample> Matching(const QString &name, const QMap<QString, QString> &labels = {}) const;
};
