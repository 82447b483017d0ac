/*
 * Feeds events to ConversionMetrics and OfficeRoster and reads the outcome back from the
 * Prometheus exposition text, so the numbers and the text format are tested together. Scrape takes
 * the text and has MetricsText parse it, after which a test looks up samples by name and labels.
 * The escaping test fills a registry of its own, because it needs label values of its choice. The
 * roster test uses pulses that answer or time out as told, and checks that the roster passes its
 * count and restarts on to the metrics.
 */
#include "core/metrics/conversionmetrics.h"
#include "core/metrics/officeroster.h"
#include "tests/common/metricstext.h"

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/registry.h>

#include <QThread>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
MetricsText Scrape(const ConversionMetrics &metrics)
{
    const MetricsText text = MetricsText::Parse(QString::fromStdString(metrics.ExpositionText()));
    // An unreadable line fails whichever test scrapes, even if the values it looks up are right.
    EXPECT_EQ(text.unreadable, 0);
    return text;
}

// A running office that answers its liveness call, or never does.
class FakePulse : public OfficePulse
{
public:
    explicit FakePulse(bool answers)
        : m_answers(answers)
    {
    }
    // Counted so that the test can tell that one round puts the question to each office exactly
    // once.
    void Ask() override { ++asked; }
    QString Answer(std::chrono::steady_clock::time_point deadline) override
    {
        // An empty text means the office answered. The silent one uses up the whole deadline
        // before it returns its message, as a hung office would.
        if (m_answers)
            return QString();
        std::this_thread::sleep_until(deadline);
        return QStringLiteral("office 7 did not answer");
    }
    int asked = 0;

private:
    bool m_answers;
};
} // namespace

TEST(ConversionMetricsTest, FilesAreCountedByFormatAndResult)
{
    ConversionMetrics metrics;
    metrics.FileDone(-1, true, 0.2s);
    metrics.FileDone(-1, false, 0.3s);
    // No duration is given here: the file still counts as an error, but must not enter the
    // histogram.
    metrics.FileDone(-1, false, std::nullopt);
    metrics.FileDone(103, true, 4s);
    const MetricsText text = Scrape(metrics);
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "ok"}}), 1);
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "error"}}), 2);
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "103"}, {"result", "ok"}}), 1);
    // A pair of labels without an event has no sample at all, which differs from a sample of 0.
    EXPECT_FALSE(text.Value("qarvo_conversions_total", {{"format", "103"}, {"result", "error"}}));
    // A file refused before its conversion started has no seconds.
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_count", {{"format", "-1"}}), 2);
    // 0.2 and 0.3 seconds add up to 0.5; the file without a duration adds nothing.
    EXPECT_DOUBLE_EQ(*text.Value("qarvo_conversion_seconds_sum", {{"format", "-1"}}), 0.5);
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_count", {{"format", "103"}}), 1);
}

TEST(ConversionMetricsTest, HistogramBucketsAreCumulativeUpToTheCount)
{
    ConversionMetrics metrics;
    // Traced through the bounds checked below: up to 0.1 there is one value, up to 0.25 the two of
    // 0.2 join it and make 3, up to 5 the 3.0 makes 4, and +Inf takes in the 1000 for 5.
    for (const auto seconds : {0.01s, 0.2s, 0.2s, 3.0s, 1000.0s})
        metrics.FileDone(12, true, seconds);
    const MetricsText text = Scrape(metrics);
    const QList<MetricSample> buckets = text.Matching("qarvo_conversion_seconds_bucket", {{"format", "12"}});
    ASSERT_GE(buckets.size(), 3);
    double previous = 0;
    for (const MetricSample &bucket : buckets) {
        SCOPED_TRACE(bucket.labels.value("le").toStdString());
        EXPECT_GE(bucket.value, previous);
        previous = bucket.value;
    }
    // Relies on the buckets keeping the order of the text, where +Inf comes last and equals the
    // count.
    EXPECT_EQ(buckets.constLast().labels.value("le"), "+Inf");
    EXPECT_EQ(buckets.constLast().value, 5);
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_bucket", {{"format", "12"}, {"le", "0.1"}}), 1);
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_bucket", {{"format", "12"}, {"le", "0.25"}}), 3);
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_bucket", {{"format", "12"}, {"le", "5"}}), 4);
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_count", {{"format", "12"}}), 5);
    EXPECT_NE(metrics.ExpositionText().find("# TYPE qarvo_conversion_seconds histogram"), std::string::npos);
}

// The gauge keeps the last value set, so 7 and then 3 reads 3, while the counters add up.
TEST(ConversionMetricsTest, GaugesRestartsAndRequestsShowTheirLastValues)
{
    ConversionMetrics metrics;
    metrics.SetQueueDepth(7);
    metrics.SetQueueDepth(3);
    metrics.OfficeRestarted(OfficeRestartCause::Hung);
    metrics.OfficeRestarted(OfficeRestartCause::Recycled);
    metrics.OfficeRestarted(OfficeRestartCause::Recycled);
    metrics.RequestAnswered(200);
    metrics.RequestAnswered(429);
    metrics.RequestAnswered(200);
    const MetricsText text = Scrape(metrics);
    EXPECT_EQ(text.Value("qarvo_queue_depth"), 3);
    // This cause was not reported, yet it is present as 0, unlike an unused pair of conversion
    // labels.
    EXPECT_EQ(text.Value("qarvo_office_restarts_total", {{"cause", "died"}}), 0);
    EXPECT_EQ(text.Value("qarvo_office_restarts_total", {{"cause", "hung"}}), 1);
    EXPECT_EQ(text.Value("qarvo_office_restarts_total", {{"cause", "recycled"}}), 2);
    EXPECT_EQ(text.Value("qarvo_requests_total", {{"code", "200"}}), 2);
    EXPECT_EQ(text.Value("qarvo_requests_total", {{"code", "429"}}), 1);
}

// Label values are escaped as the format says: backslash, double quote and
// line feed, nothing else; a scraper reads back the value that was given.
TEST(ConversionMetricsTest, LabelValuesAreEscapedAsTheFormatSays)
{
    struct Case
    {
        const char *value;
        const char *written;
    };
    // The row with a backslash followed by the letter n is the tricky one: its backslash must be
    // doubled, or it would read back as a line feed.
    const Case cases[] = {
        {"plain", R"(plain)"},
        {"say \"hi\"", R"(say \"hi\")"},
        {"C:\\temp", R"(C:\\temp)"},
        {"two\nlines", R"(two\nlines)"},
        {"\\n is no line feed", R"(\\n is no line feed)"},
        {"tab\tand {braces}, = and ,", "tab\tand {braces}, = and ,"},
        {"Grüße 机密", "Grüße 机密"},
        {"", ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.value);
        // A new registry for each row keeps the text down to one sample, so a match cannot come
        // from an earlier row.
        prometheus::Registry registry;
        prometheus::BuildCounter().Name("qarvo_test_total").Help("test").Register(registry).Add({{"value", row.value}}).Increment();
        const std::string text = ExpositionTextOf(registry);
        // The search includes both enclosing quotes, so anything extra at either end of the
        // written value fails.
        EXPECT_NE(text.find(std::string("qarvo_test_total{value=\"") + row.written + "\"} 1"), std::string::npos) << text;
        const MetricsText parsed = MetricsText::Parse(QString::fromStdString(text));
        EXPECT_EQ(parsed.unreadable, 0);
        EXPECT_EQ(parsed.Value("qarvo_test_total", {{"value", QString::fromUtf8(row.value)}}), 1);
    }
}

TEST(OfficeRosterTest, CountsRunningOfficesAndNamesThoseThatDoNotAnswer)
{
    ConversionMetrics metrics;
    OfficeRoster roster(metrics);
    // With no office running there is nobody to ask, and the list is empty.
    EXPECT_TRUE(roster.Unanswered(50ms).isEmpty());
    const auto healthy = std::make_shared<FakePulse>(true);
    const auto stopped = std::make_shared<FakePulse>(false);
    roster.Started(healthy);
    roster.Started(stopped);
    EXPECT_EQ(roster.Count(), 2);
    EXPECT_EQ(Scrape(metrics).Value("qarvo_offices"), 2);
    EXPECT_EQ(roster.Unanswered(50ms), QStringList{"office 7 did not answer"});
    EXPECT_EQ(healthy->asked, 1);
    EXPECT_EQ(stopped->asked, 1);
    // The end of an office and a restart are told separately: Ended lowers the gauge from 2 to 1,
    // and Restarted counts the cause.
    roster.Ended(stopped.get());
    roster.Restarted(OfficeRestartCause::Hung);
    EXPECT_TRUE(roster.Unanswered(50ms).isEmpty());
    const MetricsText text = Scrape(metrics);
    EXPECT_EQ(text.Value("qarvo_offices"), 1);
    EXPECT_EQ(text.Value("qarvo_office_restarts_total", {{"cause", "hung"}}), 1);
}
