// Sends a push notification to a running app through its local notification socket, as the
// push service would: "present" (it arrives while the app shows) or "open" (the user tapped it).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <cstdio>

#include "kits/PushKit.h"
#include "platform/Home.h"

namespace {
// Reports the message on stderr and gives exit code 1, so that main can return fail(...) in one
// step.
int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The app's own name, so that the default home folder is the app's.
    QCoreApplication::setApplicationName("vantiro");
    QCommandLineParser parser;
    parser.setApplicationDescription("Sends a push notification to the running Vantiro app.");
    parser.addHelpOption();
    parser.addOption(
        {"home", "The app's home folder (default: $VANTIRO_HOME, else the app's).", "folder"});
    parser.addOption({"news", "The \"newsId\" of the notification.", "id"});
    parser.addOption({"link", "The \"linkurl\" of the notification.", "url"});
    parser.addOption({"user-info",
                      "The whole user information as a JSON object (instead of --news/--link).",
                      "json"});
    parser.addOption({"open", "The user opened the notification (default: it arrives)."});
    parser.process(app);

    QJsonObject userInfo;
    // The JSON object is taken first, and --news and --link are inserted after it, so they
    // override its keys. For example, --user-info '{"newsId":"a"}' --news b sends newsId "b".
    if (parser.isSet("user-info")) {
        const QJsonDocument doc = QJsonDocument::fromJson(parser.value("user-info").toUtf8());
        if (!doc.isObject()) return fail("--user-info must be a JSON object");
        userInfo = doc.object();
    }
    if (parser.isSet("news")) userInfo.insert("newsId", parser.value("news"));
    if (parser.isSet("link")) userInfo.insert("linkurl", parser.value("link"));
    // Set ahead of the lookup of the socket path below.
    if (parser.isSet("home")) Home::setPath(parser.value("home"));

    const QString path = PushKit::notificationSocketPath();
    QLocalSocket socket;
    socket.connectToServer(path);
    // Gives up after 3 seconds without a connection.
    if (!socket.waitForConnected(3000))
        return fail("no running app takes notifications at " + path);
    const QJsonObject message{{"action", parser.isSet("open") ? "open" : "present"},
                              {"userInfo", userInfo}};
    // One compact JSON line ending in a newline, for example
    // {"action":"present","userInfo":{"newsId":"7"}}.
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + "\n");
    socket.flush();
    // Waits for a whole line, each wait lasting at most 5 seconds. An answer arriving in pieces
    // keeps the loop going as long as each piece comes within 5 seconds.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(5000)) return fail("the app did not answer");
    const QByteArray answer = socket.readLine().trimmed();
    std::printf("%s\n", answer.constData());
    // Exits with 0 only when the trimmed answer is exactly "delivered". Any other answer is still
    // printed, and it gives 1.
    return answer == "delivered" ? 0 : 1;
}
