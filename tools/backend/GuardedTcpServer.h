#pragma once
#include <QTcpServer>

namespace backend {

// The listening socket of the HTTP server. It reads the head of each request on a
// connection before the server does and refuses, without reading the body, a request
// whose declared body is larger than the limit (413), whose length is not declared by a
// plain Content-Length (411), or whose head has no end in sight (431); the connection is
// then closed. A limit of 0 lets every request through.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    explicit GuardedTcpServer(qint64 maxBodyBytes, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 maxBodyBytes_;
};

}  // namespace backend
