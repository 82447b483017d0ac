#pragma once

#include <string>

// cpp-httplib 0.11 tells a handler nothing of its connection while it runs:
// no "is the client still there" call. The connection's socket is found
// among this process's descriptors by its two ends, so that a handler
// waiting for a conversion can see its client leave.
class PeerSocket
{
public:
    // The socket whose own and peer ends are these; none found: the client
    // is taken to be there.
    PeerSocket(const std::string &localAddress, int localPort, const std::string &remoteAddress, int remotePort);

    // True once the client closed or reset its end.
    bool PeerHasLeft() const;

private:
    int m_fd = -1;
};
