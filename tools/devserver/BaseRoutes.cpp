// The role check and the picture code of the demo world.
#include <QRandomGenerator>

#include "DevRoutes.h"

using backend::Request;
using backend::Response;

namespace {
constexpr qint64 kDemoUserId = 10001;

// Four random letters and digits drawn on a small grey picture, with a few stray lines.
QByteArray captchaSvg() {
    const QString alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    auto* random = QRandomGenerator::global();
    QString glyphs;
    for (int i = 0; i < 4; ++i) {
        const QChar c = alphabet.at(random->bounded(alphabet.size()));
        glyphs += QString(R"svg(<text x="%1" y="%2" transform="rotate(%3 %1 %2)">%4</text>)svg")
                      .arg(12 + i * 22)
                      .arg(28 + random->bounded(6))
                      .arg(random->bounded(-20, 21))
                      .arg(c);
    }
    QString lines;
    for (int i = 0; i < 3; ++i)
        lines += QString(R"svg(<line x1="0" y1="%1" x2="100" y2="%2"/>)svg")
                     .arg(random->bounded(40))
                     .arg(random->bounded(40));
    return QString(
               R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40">)svg"
               R"svg(<rect width="100" height="40" fill="#E8E8E8"/>)svg"
               R"svg(<g font-family="sans-serif" font-size="22" font-weight="bold" fill="#3366AA">)svg"
               "%1</g>"
               R"svg(<g stroke="#999999" stroke-width="1">%2</g></svg>)svg")
        .arg(glyphs, lines)
        .toUtf8();
}
}  // namespace

DEV_ROUTES(baseRoutes) {
    // The demo user is an individual worker; any other account has not chosen a role yet.
    ctx.api("User/checkIdentity", [](const Request& request) {
        const qint64 userId = request.json.value("userID").toInteger();
        const QString type = userId == kDemoUserId ? "master" : "no";
        return Response::envelope("0", "", QJsonObject{{"type", type}});
    });
    ctx.api("Frame/captcha.jpg",
            [](const Request&) { return Response::bytes(captchaSvg(), "image/svg+xml"); });
}
