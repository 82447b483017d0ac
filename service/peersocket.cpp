/*
 * Tells whether the client of a running request has hung up. The request gives only the addresses
 * and ports of its connection, so the constructor searches the process's open descriptors for the
 * socket with those two ends, and PeerHasLeft then asks that socket without waiting or taking data
 * from it.
 */
#include "service/peersocket.h"

#include <QDir>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {
// The address and port of one end, as cpp-httplib writes them.
bool SameEnd(const sockaddr_storage &end, const std::string &address, int port)
{
    char text[INET6_ADDRSTRLEN] = {};
    int endPort = -1;
    if (end.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(end);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        endPort = ntohs(v4.sin_port);
    } else if (end.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(end);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        endPort = ntohs(v6.sin6_port);
    } else {
        return false;
    }
    return endPort == port && address == text;
}

bool HasEnds(int fd, const std::string &localAddress, int localPort, const std::string &remoteAddress, int remotePort)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    sockaddr_storage local = {};
    sockaddr_storage remote = {};
    socklen_t localLength = sizeof local;
    socklen_t remoteLength = sizeof remote;
    // Clients of one server can share the local end, so the remote end has to match too. A
    // listening socket has no peer and fails at getpeername.
    return getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localLength) == 0 &&
           getpeername(fd, reinterpret_cast<sockaddr *>(&remote), &remoteLength) == 0 &&
           SameEnd(local, localAddress, localPort) && SameEnd(remote, remoteAddress, remotePort);
}
} // namespace

PeerSocket::PeerSocket(const std::string &localAddress, int localPort, const std::string &remoteAddress,
                       int remotePort)
{
    // Links to sockets point at no real path, and QDir lists such entries only with QDir::System.
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : descriptors) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (ok && HasEnds(fd, localAddress, localPort, remoteAddress, remotePort)) {
            m_fd = fd;
            return;
        }
    }
}

bool PeerSocket::PeerHasLeft() const
{
    // Without a descriptor the client counts as still there, so its request runs on.
    if (m_fd < 0)
        return false;
    pollfd watched = {m_fd, POLLIN | POLLRDHUP, 0};
    if (poll(&watched, 1, 0) <= 0)
        return false;
    if (watched.revents & (POLLRDHUP | POLLHUP | POLLERR))
        return true;
    // Readable: more of a pipelined request, or the end of the stream.
    char byte = 0;
    // MSG_PEEK leaves the byte for cpp-httplib to read. 0 is the end of the stream; a call that
    // would block or was interrupted proves nothing.
    const ssize_t peeked = recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}
