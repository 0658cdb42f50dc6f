#pragma once
#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A bare HTTP server on 127.0.0.1 for answers a well-behaved server never gives: it writes a
// fixed head to every connection and then its body in one of two ways: `Endless` writes
// chunks as fast as the client reads them, without end (a stream that never stops);
// `Drip` writes one byte every `dripMs` (an answer that never falls silent long enough to
// time out). It counts what it wrote and notices when the client hangs up.
class RawAnswerServer : public QObject {
    Q_OBJECT
public:
    enum Mode { Endless, Drip };

    RawAnswerServer(const QByteArray& head, Mode mode, int dripMs = 100);
    ~RawAnswerServer() override;

    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    qint64 bodyBytesWritten() const { return written_; }
    bool clientHungUp() const { return hungUp_; }
    bool connected() const { return !socket_.isNull(); }

private:
    void accept();
    void writeMore();

    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QTimer drip_;
    QByteArray head_;
    Mode mode_;
    qint64 written_ = 0;
    bool hungUp_ = false;
};
