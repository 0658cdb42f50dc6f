#pragma once
#include <QTcpServer>

class QTcpSocket;

namespace backend {

// The listening socket of the HTTP server. It reads the head of each request on a
// connection before the server does and refuses, without reading the body, a request
// whose declared body is larger than the limit (413), whose length is not declared by a
// plain Content-Length (411), or whose head has no end in sight (431); the connection is
// then closed. A limit of 0 lets every request through.
//
// Its connections never take the descriptors the process's files need: the guarded servers
// of a process (the HTTP server's, the chat's) hold at most connectionBound() connections
// together. To take a new one they close the one idle the longest of those that never sent
// a byte (a flood's), or else of all; and each closes a connection that passes
// kIdleTimeoutMs without a byte either way. Should accepting fail all the same
// (no descriptor left), it accepts again shortly after instead of stopping.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr int kIdleTimeoutMs = 60 * 1000;
    // Connections held at most, whatever the descriptor limit.
    static constexpr qsizetype kMostConnections = 1024;

    explicit GuardedTcpServer(qint64 maxBodyBytes, QObject* parent = nullptr);

    // Half the descriptors the process may have open (the other half are for its files), at
    // most kMostConnections.
    static qsizetype connectionBound();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void watch(QTcpSocket* socket);

    qint64 maxBodyBytes_;
    qsizetype bound_;
};

}  // namespace backend
