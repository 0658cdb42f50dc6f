#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The dev back end (the program VANTIRO_DEV_SERVER names) on a free local port, with its demo
// world in a folder of its own, ended with this object.
class DevBackEnd {
public:
    bool start() {
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(VANTIRO_DEV_SERVER,
                       {"--port", "0", "--chat-port", "0", "--data", data_.path()});
        // Its banner: "Vantiro dev back end on http://127.0.0.1:<port>/ (API at <api>)".
        QByteArray said;
        const auto banner = [&said] {
            const qsizetype at = said.indexOf("(API at ");
            return at >= 0 && said.indexOf(')', at) > at;
        };
        while (!banner() && process_.waitForReadyRead(30000))
            said += process_.readAllStandardOutput();
        if (!banner()) return false;
        const qsizetype at = said.indexOf("(API at ") + 8;
        apiBase_ = QString::fromUtf8(said.mid(at, said.indexOf(')', at) - at));
        return true;
    }
    ~DevBackEnd() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // Where its API answers, ".../API/".
    QString apiBase() const { return apiBase_; }
    // Where it serves everything else: pictures, web pages, the map and the object storage.
    QString host() const { return apiBase_.chopped(QStringLiteral("API/").size()); }

private:
    QTemporaryDir data_;
    QProcess process_;
    QString apiBase_;
};
