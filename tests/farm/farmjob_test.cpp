#include "farm/farmjob.h"

#include <gtest/gtest.h>

namespace {
RedisReply Word(const QByteArray &text)
{
    RedisReply word;
    word.kind = RedisReply::Kind::Text;
    word.text = text;
    return word;
}

// A stream entry as the server answers it: [id, [field, value, ...]].
RedisReply Entry(const QString &id, const QList<QByteArray> &fields)
{
    RedisReply entry;
    entry.kind = RedisReply::Kind::Array;
    RedisReply words;
    words.kind = RedisReply::Kind::Array;
    for (const QByteArray &field : fields)
        words.elements << Word(field);
    entry.elements = {Word(id.toUtf8()), words};
    return entry;
}

// The fields with one value replaced, as someone who can write the stream would.
QList<QByteArray> Replaced(QList<QByteArray> fields, const QByteArray &name, const QByteArray &value)
{
    const qsizetype at = fields.indexOf(name);
    if (at >= 0)
        fields[at + 1] = value;
    else
        fields << name << value;
    return fields;
}

const FarmSecret kSecret(QStringLiteral("the farm's s3cret"));
const FarmSecret kOtherSecret(QStringLiteral("another farm"));
const FarmJob kJob{QString(), "run/7", "/shared/in/a b.ps", "/shared/out/a b.pdf", {"/f:-1", "/t:2"}, "Pa ss\"word"};
} // namespace

TEST(FarmJob, TravelsThroughTheStreamUnchangedWithItsPasswordSealed)
{
    const QList<QByteArray> fields = FarmJobFields(kJob, kSecret);
    for (const QByteArray &field : fields)
        EXPECT_FALSE(field.contains("Pa ss")) << field.toStdString();
    const Result<FarmJob> read = ReadFarmJob(Entry("1-1", fields), kSecret);
    ASSERT_TRUE(read.Ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.id, "1-1");
    EXPECT_EQ(read.value.key, kJob.key);
    EXPECT_EQ(read.value.source, kJob.source);
    EXPECT_EQ(read.value.destination, kJob.destination);
    EXPECT_EQ(read.value.switches, kJob.switches);
    EXPECT_EQ(read.value.openPassword, kJob.openPassword);
    // Sealed afresh each time: two jobs with one password look different.
    EXPECT_NE(FarmJobFields(kJob, kSecret), fields);
}

TEST(FarmJob, EntriesFromOutsideAreCheckedBeforeUse)
{
    const QList<QByteArray> signedJob = FarmJobFields(kJob, kSecret);
    FarmJob relative = kJob;
    relative.source = "in/a.ps";
    const QByteArray huge(kFarmFieldBytes + 1, 'x');
    struct Case
    {
        const char *name;
        QList<QByteArray> fields;
        const char *error; // nullptr: accepted
    } cases[] = {
        {"unsigned", {"key", "1", "source", "/in/a.ps", "destination", "/out/a.pdf", "switches", "[]"}, "not signed"},
        {"signed under another secret", FarmJobFields(kJob, kOtherSecret), "not signed"},
        {"destination changed after signing", Replaced(signedJob, "destination", "/etc/cron.d/x"), "not signed"},
        {"password sealed again", Replaced(signedJob, "password", FarmJobFields(kJob, kSecret).at(9)), "not signed"},
        {"signed relative source", FarmJobFields(relative, kSecret), "absolute"},
        {"a field over 64 KiB", Replaced(signedJob, "filler", huge), "64 KiB"},
        {"signed", signedJob, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<FarmJob> read = ReadFarmJob(Entry("5-0", c.fields), kSecret);
        EXPECT_EQ(read.value.id, "5-0"); // kept, so that the job can be answered
        if (c.error) {
            EXPECT_TRUE(read.error.contains(QLatin1String(c.error))) << read.error.toStdString();
            EXPECT_FALSE(read.error.contains("xxxx"));
        } else {
            EXPECT_TRUE(read.Ok()) << read.error.toStdString();
        }
    }
}

TEST(FarmJob, OnlyResultsSignedUnderTheSecretAreTaken)
{
    const FarmResult result{"3-0", "run/1", "/in/a.ps", "/out/a.pdf", "Error, Can't convert /in/a.ps!", 1.25, "h1"};
    const Result<FarmResult> read = ReadFarmResult(Entry("9-0", FarmResultFields(result, kSecret)), kSecret);
    ASSERT_TRUE(read.Ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.jobId, result.jobId);
    EXPECT_EQ(read.value.key, result.key);
    EXPECT_EQ(read.value.source, result.source);
    EXPECT_EQ(read.value.destination, result.destination);
    EXPECT_EQ(read.value.error, result.error);
    EXPECT_DOUBLE_EQ(read.value.seconds, 1.25);
    EXPECT_EQ(read.value.host, "h1");

    const QList<QByteArray> forgeries[] = {
        {"job", "3-0", "key", "run/1", "source", "/in/a.ps", "destination", "/out/a.pdf", "error", ""},
        FarmResultFields(result, kOtherSecret),
        Replaced(FarmResultFields(result, kSecret), "error", ""),
        Replaced(FarmResultFields(result, kSecret), "job", "4-0"),
    };
    for (const QList<QByteArray> &forged : forgeries) {
        SCOPED_TRACE(forged.join(' ').toStdString());
        EXPECT_FALSE(ReadFarmResult(Entry("9-1", forged), kSecret).Ok());
    }
}

TEST(FarmSecret, ASealedValueOpensOnlyWithItsSecretAndContext)
{
    const QByteArray sealed = kSecret.Seal("c0rrect h0rse", "run/1");
    EXPECT_FALSE(sealed.contains("h0rse"));
    EXPECT_EQ(kSecret.Open(sealed, "run/1"), QByteArray("c0rrect h0rse"));
    EXPECT_EQ(kSecret.Open(sealed, "run/2"), std::nullopt);
    EXPECT_EQ(kOtherSecret.Open(sealed, "run/1"), std::nullopt);
    QByteArray flipped = QByteArray::fromBase64(sealed);
    flipped[14] = char(flipped[14] ^ 1);
    EXPECT_EQ(kSecret.Open(flipped.toBase64(), "run/1"), std::nullopt);
    EXPECT_FALSE(FarmSecret().IsSet());
    EXPECT_EQ(FarmSecret().Sign({"x"}), QByteArray());
}
