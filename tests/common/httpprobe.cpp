/*
 * Finds a port for a test server and fetches pages from it with the curl program, splitting the
 * output into status and body.
 */
#include "tests/common/httpprobe.h"

#include <QProcess>
#include <QStringList>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the kernel choose one; getsockname then reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

HttpAnswer HttpGet(const QString &url, const QString &token)
{
    // The status code follows the body on a line of its own, so the last line break separates them
    // even when the body has several lines.
    QStringList arguments{"--silent", "--max-time", "30", "--write-out", "\n%{http_code}", url};
    if (!token.isEmpty())
        arguments << "--header" << "Authorization: Bearer " + token;
    QProcess curl;
    curl.start("curl", arguments);
    HttpAnswer answer;
    if (!curl.waitForFinished(60000))
        return answer;
    const QString output = QString::fromUtf8(curl.readAllStandardOutput());
    const qsizetype lastLine = output.lastIndexOf('\n');
    answer.status = output.mid(lastLine + 1).toInt();
    // Without a line break lastLine is -1, and the body has to be empty.
    answer.body = output.left(qMax<qsizetype>(lastLine, 0));
    return answer;
}
