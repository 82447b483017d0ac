#include "engines/formats/storedexportfilters.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A cache folder of the test's own, and the language the office names filters in.
class StoredExportFiltersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cacheHome = qgetenv("XDG_CACHE_HOME");
        m_language = qgetenv("LANGUAGE");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.Path()));
        qputenv("LANGUAGE", "en_US");
    }
    void TearDown() override
    {
        qputenv("XDG_CACHE_HOME", m_cacheHome);
        qputenv("LANGUAGE", m_language);
    }

    QStringList StoreFiles() const
    {
        return QDir(m_cache.Path() + "qarvo-converter").entryList({"writer-export-filters-*"}, QDir::Files);
    }

    ScratchFolder m_cache;
    QByteArray m_cacheHome;
    QByteArray m_language;
};

const QList<WriterExportFilter> kFilters{{"writer8", "ODF Text Document", "odt"},
                                         {"writer_pdf_Export", "PDF - Portable Document Format", "pdf"},
                                         {"Text", "Text", ""}};

bool SameFilters(const QList<WriterExportFilter> &a, const QList<WriterExportFilter> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.name == y.name && x.uiName == y.uiName && x.extension == y.extension;
    });
}

} // namespace

TEST_F(StoredExportFiltersTest, AStoredListIsReadBackAsItWas)
{
    EXPECT_FALSE(StoredWriterExportFilters());
    StoreWriterExportFilters(kFilters);
    const auto stored = StoredWriterExportFilters();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(SameFilters(*stored, kFilters));
}

// The office names its filters in the language of its environment.
TEST_F(StoredExportFiltersTest, AnotherLanguageAsksTheOfficeAgain)
{
    StoreWriterExportFilters(kFilters);
    qputenv("LANGUAGE", "de_DE");
    EXPECT_FALSE(StoredWriterExportFilters());
    qputenv("LANGUAGE", "en_US");
    EXPECT_TRUE(StoredWriterExportFilters());
}

TEST_F(StoredExportFiltersTest, ADamagedOrUnwritableListIsNoList)
{
    StoreWriterExportFilters(kFilters);
    ASSERT_EQ(StoreFiles().size(), 1);
    QFile file(m_cache.Path() + "qarvo-converter/" + StoreFiles().first());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("writer8\tODF Text Document\n");
    file.close();
    EXPECT_FALSE(StoredWriterExportFilters());

    // A name that holds the separator would come back as another list: not kept.
    QDir(m_cache.Path() + "qarvo-converter").removeRecursively();
    StoreWriterExportFilters({{"writer8", "ODF\tText", "odt"}});
    EXPECT_EQ(StoreFiles(), QStringList());
    StoreWriterExportFilters({});
    EXPECT_EQ(StoreFiles(), QStringList());
}
