#include "farm/farmjob.h"

#include <gtest/gtest.h>

namespace {
// A stream entry as the server answers it: [id, [field, value, ...]].
RedisReply Entry(const QString &id, const QList<QByteArray> &fields)
{
    RedisReply entry;
    entry.kind = RedisReply::Kind::Array;
    RedisReply idReply;
    idReply.kind = RedisReply::Kind::Text;
    idReply.text = id.toUtf8();
    RedisReply words;
    words.kind = RedisReply::Kind::Array;
    for (const QByteArray &field : fields) {
        RedisReply word;
        word.kind = RedisReply::Kind::Text;
        word.text = field;
        words.elements << word;
    }
    entry.elements = {idReply, words};
    return entry;
}

struct JobCase
{
    const char *name;
    QList<QByteArray> fields;
    const char *error; // nullptr: accepted
};
} // namespace

TEST(FarmJob, TravelsThroughTheStreamUnchanged)
{
    const FarmJob job{QString(), "run/7", "/shared/in/a b.ps", "/shared/out/a b.pdf", {"/f:-1", "/p:Pa ss\"word"}};
    const Result<FarmJob> read = ReadFarmJob(Entry("1-1", FarmJobFields(job)));
    ASSERT_TRUE(read.Ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.id, "1-1");
    EXPECT_EQ(read.value.key, job.key);
    EXPECT_EQ(read.value.source, job.source);
    EXPECT_EQ(read.value.destination, job.destination);
    EXPECT_EQ(read.value.switches, job.switches);
}

TEST(FarmJob, EntriesFromOutsideAreCheckedBeforeUse)
{
    const JobCase cases[] = {
        {"relative source", {"source", "in/a.ps", "destination", "/out/a.pdf", "switches", "[]"}, "absolute"},
        {"relative destination", {"source", "/in/a.ps", "destination", "a.pdf", "switches", "[]"}, "absolute"},
        {"no source", {"destination", "/out/a.pdf", "switches", "[]"}, "absolute"},
        {"switches not a list", {"source", "/in/a.ps", "destination", "/out/a.pdf", "switches", "/f:-1"}, "list"},
        {"complete", {"source", "/in/a.ps", "destination", "/out/a.pdf", "switches", "[\"/f:-1\"]"}, nullptr},
    };
    for (const JobCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<FarmJob> read = ReadFarmJob(Entry("5-0", c.fields));
        EXPECT_EQ(read.value.id, "5-0"); // kept, so that the job can be answered
        if (c.error)
            EXPECT_TRUE(read.error.contains(QLatin1String(c.error))) << read.error.toStdString();
        else
            EXPECT_TRUE(read.Ok()) << read.error.toStdString();
    }
}

TEST(FarmJob, ResultsTravelThroughTheStreamUnchanged)
{
    const FarmResult result{"3-0", "run/1", "/in/a.ps", "/out/a.pdf", "Error, Can't convert /in/a.ps!", 1.25, "h1"};
    const FarmResult read = ReadFarmResult(Entry("9-0", FarmResultFields(result)));
    EXPECT_EQ(read.jobId, result.jobId);
    EXPECT_EQ(read.key, result.key);
    EXPECT_EQ(read.source, result.source);
    EXPECT_EQ(read.destination, result.destination);
    EXPECT_EQ(read.error, result.error);
    EXPECT_DOUBLE_EQ(read.seconds, 1.25);
    EXPECT_EQ(read.host, "h1");
}
