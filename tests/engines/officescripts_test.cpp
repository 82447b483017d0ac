/*
 * Checks loading, page counting and delayed closing of documents against a real office. One office
 * is started for the whole suite and shared through s_connection, while each test has its own
 * OfficeScripts and scratch folder. Work on office objects is handed to the connection's Call as a
 * lambda, which passes its result out through a captured variable and returns an empty string for
 * no error. Two tests count the open components before and after, so a document that stays open
 * shows up as a difference.
 */
#include "engines/bridge/unohelpers.h"
#include "engines/macros/officescripts.h"
#include "tests/common/scratchfolder.h"
#include "tests/engines/officefixture.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <gtest/gtest.h>

using namespace css;

namespace {

// The office side of a load, looked at directly: every failure of the script
// would be hidden from the other tests by the direct load that replaces it.
class OfficeScriptsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto started = OfficeConnection::Start(std::chrono::seconds(120));
        ASSERT_TRUE(started.Ok()) << started.error.toStdString();
        s_connection = std::move(started.value);
    }
    static void TearDownTestSuite()
    {
        // Still null when the start failed, because the fatal assertion leaves SetUpTestSuite
        // before the connection is stored.
        if (s_connection)
            s_connection->Shutdown();
        s_connection.reset();
    }

    // An empty error says that the call went through, not that the document loaded: a failed load
    // is told by the returned outcome, which the tests check themselves.
    OfficeLoad Load(const QString &path)
    {
        OfficeLoad load;
        const QString error = s_connection->Call([&] {
            load = m_scripts.Load(*s_connection, ToFileUrl(path), Properties({{"Hidden", uno::Any(true)}}), {});
            return QString();
        });
        EXPECT_EQ(error, QString());
        return load;
    }

    static int OpenComponents()
    {
        int count = 0;
        s_connection->Call([&] {
            const auto components = s_connection->Desktop()->getComponents()->createEnumeration();
            for (; components->hasMoreElements(); components->nextElement())
                ++count;
            return QString();
        });
        return count;
    }

    static inline std::shared_ptr<OfficeConnection> s_connection;
    OfficeScripts m_scripts;
    ScratchFolder m_folder;
};

// Compares the exact type stored in each value: an XInterface whose object could also be queried
// for T does not count.
template <typename T>
bool Holds(const uno::Sequence<uno::Any> &values)
{
    for (const uno::Any &value : values)
        if (value.getValueType() == cppu::UnoType<T>::get())
            return true;
    return false;
}

} // namespace

TEST_F(OfficeScriptsTest, ATextDocumentComesWithItsFilterPicturesAndTypedInterfaces)
{
    const OfficeLoad load = Load(m_folder.Write("text.rtf", Rtf(ThreePagesRtf())));
    ASSERT_EQ(load.outcome, OfficeLoad::Outcome::TextDocument);
    EXPECT_EQ(load.filter, "Rich Text Format");
    EXPECT_EQ(load.document.linkedPictures, std::vector<bool>());
    ASSERT_TRUE(load.document.model.is());
    EXPECT_TRUE(Holds<frame::XStorable>(load.document.interfaces));
    std::optional<int> pages;
    s_connection->Call([&] {
        pages = m_scripts.PageCount(*s_connection, load.document.model);
        return QString();
    });
    EXPECT_EQ(pages, 3);
    // The office outlives this test, so the document is closed here. The true lets whoever objects
    // to the close take over closing it later.
    s_connection->Call([&] {
        uno::Reference<util::XCloseable>(load.document.model, uno::UNO_QUERY_THROW)->close(true);
        return QString();
    });
}

TEST_F(OfficeScriptsTest, AnotherKindOfDocumentIsClosedThereAndAFailedLoadIsLeftToTheCaller)
{
    const int open = OpenComponents();
    EXPECT_EQ(Load(m_folder.Write("table.csv", "1,2\n3,4\n")).outcome, OfficeLoad::Outcome::OtherDocument);
    const OfficeLoad missing = Load(m_folder.Path() + "missing.docx");
    EXPECT_EQ(missing.outcome, OfficeLoad::Outcome::Failed);
    EXPECT_FALSE(missing.document.model.is());
    // The test closes nothing itself, so the old count means that the load closed the table.
    EXPECT_EQ(OpenComponents(), open);
}

TEST_F(OfficeScriptsTest, AFinishedDocumentIsClosedByTheNextLoad)
{
    const int open = OpenComponents();
    const OfficeLoad first = Load(m_folder.Write("first.rtf", Rtf("First")));
    ASSERT_EQ(first.outcome, OfficeLoad::Outcome::TextDocument);
    EXPECT_TRUE(m_scripts.CloseLater(first.document.model));
    // One waits at a time: a second is closed at once by its owner.
    EXPECT_FALSE(m_scripts.CloseLater(first.document.model));
    const OfficeLoad second = Load(m_folder.Write("second.rtf", Rtf("Second")));
    ASSERT_EQ(second.outcome, OfficeLoad::Outcome::TextDocument);
    // The first document is gone and the second is open: open + 2 would mean that the waiting one
    // was not closed.
    EXPECT_EQ(OpenComponents(), open + 1);
    EXPECT_TRUE(m_scripts.CloseLater(second.document.model));
    s_connection->Call([&] {
        m_scripts.ClosePending();
        return QString();
    });
    EXPECT_EQ(OpenComponents(), open);
}
