#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace prometheus {
class Registry;
}

// Why an office was replaced: it ended by itself, a call into it passed its
// bound, or it was due (its documents or memory passed a recycling bound,
// or its memory passed "Office Limit Megabytes" under a file).
enum class OfficeRestartCause { Died, Hung, Recycled };

// The figures a monitoring system scrapes: files by format and result, the
// seconds their conversions took, the steps waiting for an office, the
// offices running and replaced, and the answers of the HTTP service by status
// code. Every route's files count, since the conversion queue reports them.
// Safe to use from any thread; it knows nothing of HTTP.
class ConversionMetrics
{
public:
    ConversionMetrics();
    ConversionMetrics(const ConversionMetrics &) = delete;
    ConversionMetrics &operator=(const ConversionMetrics &) = delete;
    ~ConversionMetrics();

    // A file's step ended; converting is the time its conversion took, from
    // the office's start on it to its last Ghostscript pass (no time spent
    // waiting for an office), and none for a file refused before it started.
    void FileDone(int formatNumber, bool converted, std::optional<std::chrono::duration<double>> converting);
    // Files and folders of the queued batches not handed to an office yet.
    void SetQueueDepth(int steps);
    void SetOffices(int offices);
    void OfficeRestarted(OfficeRestartCause cause);
    // One answer of the HTTP service.
    void RequestAnswered(int statusCode);

    // Every figure in the Prometheus text exposition format.
    std::string ExpositionText() const;

private:
    struct Families;
    std::shared_ptr<prometheus::Registry> m_registry;
    std::unique_ptr<Families> m_families;
};

// The registry's figures in the Prometheus text exposition format (version
// 0.0.4): label values escaped, histogram buckets cumulative.
std::string ExpositionTextOf(const prometheus::Registry &registry);

// The Content-Type of that text.
inline constexpr char kExpositionContentType[] = "text/plain; version=0.0.4; charset=utf-8";
