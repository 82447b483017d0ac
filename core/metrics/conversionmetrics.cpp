/*
 * Counts conversions, office restarts and HTTP answers, and writes them as Prometheus text. The
 * constructor registers the metric families in one registry; the update methods then change series
 * in those families, and ExpositionText collects the same registry. Counters and the histogram add
 * up over the life of the object, while the two gauges show the last value set.
 */
#include "core/metrics/conversionmetrics.h"

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <sstream>

namespace {
// From a one-page document in a warm office (about 0.05 s) to the default
// bound of a call into the office (120 s).
const prometheus::Histogram::BucketBoundaries kSecondsBuckets{0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 30, 60, 120, 300};

// These words become label values of the restart counter, so changing one starts a new series and
// breaks queries on the old one.
const char *CauseLabel(OfficeRestartCause cause)
{
    switch (cause) {
    case OfficeRestartCause::Died:
        return "died";
    case OfficeRestartCause::Hung:
        return "hung";
    case OfficeRestartCause::Recycled:
        break;
    }
    return "recycled";
}
} // namespace

// Holds references to metrics that the registry owns, so the registry must outlive any use of
// them. The two gauges have no labels and are created at once; the labelled families gain a series
// when a label set is first used.
struct ConversionMetrics::Families
{
    explicit Families(prometheus::Registry &registry)
        : conversions(prometheus::BuildCounter()
                          .Name("qarvo_conversions_total")
                          .Help("Files converted (result ok) or failed (result error), by destination format number")
                          .Register(registry))
        , seconds(prometheus::BuildHistogram()
                      .Name("qarvo_conversion_seconds")
                      .Help("Seconds a file's conversion took, without the time it waited for an office")
                      .Register(registry))
        , queueDepth(prometheus::BuildGauge()
                         .Name("qarvo_queue_depth")
                         .Help("Files and folders of queued batches not yet handed to an office")
                         .Register(registry)
                         .Add({}))
        , offices(prometheus::BuildGauge()
                      .Name("qarvo_offices")
                      .Help("Office processes running")
                      .Register(registry)
                      .Add({}))
        , restarts(prometheus::BuildCounter()
                       .Name("qarvo_office_restarts_total")
                       .Help("Offices replaced because they died, hung or were due for recycling")
                       .Register(registry))
        , requests(prometheus::BuildCounter()
                       .Name("qarvo_requests_total")
                       .Help("Answers of the HTTP conversion service, by status code")
                       .Register(registry))
    {
        // Every cause is there from the start, so a rate over it has a first value.
        for (const OfficeRestartCause cause :
             {OfficeRestartCause::Died, OfficeRestartCause::Hung, OfficeRestartCause::Recycled})
            restarts.Add({{"cause", CauseLabel(cause)}});
    }

    prometheus::Family<prometheus::Counter> &conversions;
    prometheus::Family<prometheus::Histogram> &seconds;
    prometheus::Gauge &queueDepth;
    prometheus::Gauge &offices;
    prometheus::Family<prometheus::Counter> &restarts;
    prometheus::Family<prometheus::Counter> &requests;
};

// The registry has to exist before the families, which register themselves in it.
ConversionMetrics::ConversionMetrics()
    : m_registry(std::make_shared<prometheus::Registry>())
    , m_families(std::make_unique<Families>(*m_registry))
{
}

// Defined here because destroying the unique_ptr needs the complete Families type, which only this
// source file has.
ConversionMetrics::~ConversionMetrics() = default;

// A failed file is counted too, and its time is observed whenever one is given; without a time
// only the counter moves. For format -1, converted in 2 seconds, the series with format "-1" and
// result "ok" grows by one, and the time falls into the bucket up to 2.5.
void ConversionMetrics::FileDone(int formatNumber, bool converted,
                                 std::optional<std::chrono::duration<double>> converting)
{
    const std::string format = std::to_string(formatNumber);
    m_families->conversions.Add({{"format", format}, {"result", converted ? "ok" : "error"}}).Increment();
    // Add returns the existing histogram when the label set is already known, so the buckets count
    // only at its first use.
    if (converting)
        m_families->seconds.Add({{"format", format}}, kSecondsBuckets).Observe(converting->count());
}

// Takes the whole current depth, not a change to it; SetOffices works the same way.
void ConversionMetrics::SetQueueDepth(int steps)
{
    m_families->queueDepth.Set(steps);
}

void ConversionMetrics::SetOffices(int offices)
{
    m_families->offices.Set(offices);
}

void ConversionMetrics::OfficeRestarted(OfficeRestartCause cause)
{
    m_families->restarts.Add({{"cause", CauseLabel(cause)}}).Increment();
}

void ConversionMetrics::RequestAnswered(int statusCode)
{
    m_families->requests.Add({{"code", std::to_string(statusCode)}}).Increment();
}

std::string ConversionMetrics::ExpositionText() const
{
    return ExpositionTextOf(*m_registry);
}

// Collect takes the values at the time of the call, so each call gives a new snapshot and resets
// nothing.
std::string ExpositionTextOf(const prometheus::Registry &registry)
{
    std::ostringstream text;
    prometheus::TextSerializer().Serialize(text, registry.Collect());
    return text.str();
}
