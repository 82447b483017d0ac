/*
 * Binds two Unix sockets in a scratch folder, one listening and one merely bound, and expects
 * BoundSocketFiles to report both paths for the id of the test process itself. Both stay open
 * until the test ends, because a socket leaves the kernel's list once its last descriptor is
 * closed. A second test asks about an id that no process has.
 */
#include "support/processes/processsockets.h"
#include "tests/common/scratchfolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A bound socket of this process; listening or not, /proc names its file.
class BoundSocket
{
public:
    explicit BoundSocket(const QString &file, bool listening)
        : m_descriptor(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(file);
        // The structure starts zeroed and the copy stops one byte short of the array, so the path
        // stays zero-terminated at any length.
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        m_bound = bind(m_descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && (!listening || listen(m_descriptor, 1) == 0);
    }
    ~BoundSocket() { close(m_descriptor); }
    bool Bound() const { return m_bound; }

private:
    int m_descriptor;
    bool m_bound = false;
};

} // namespace

TEST(ProcessSockets, NamesTheFilesOfTheSocketsAProcessBound)
{
    const ScratchFolder folder;
    const QString listening = folder.Path() + "a listening socket";
    const QString bound = folder.Path() + "bound";
    const BoundSocket first(listening, true);
    const BoundSocket second(bound, false);
    ASSERT_TRUE(first.Bound() && second.Bound());

    const QStringList files = BoundSocketFiles(getpid());
    EXPECT_TRUE(files.contains(listening)) << files.join(", ").toStdString();
    EXPECT_TRUE(files.contains(bound)) << files.join(", ").toStdString();
    // The process may own other sockets, so only paths in the scratch folder count; two also rules
    // out duplicates.
    EXPECT_EQ(files.filter(folder.Path()).size(), 2);
}

TEST(ProcessSockets, AProcessThatIsGoneHasNone)
{
    // Linux process ids stay below 4194304, so this one cannot exist.
    EXPECT_TRUE(BoundSocketFiles(0x7ffffff0).isEmpty());
}
