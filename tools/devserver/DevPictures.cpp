#include "DevPictures.h"

#include <QByteArray>
#include <algorithm>

using backend::Request;
using backend::Response;

QString DevPictures::hostOf(const Request& request) {
    const QByteArray host = request.header("Host");
    return "http://" + QString::fromLatin1(host.isEmpty() ? QByteArray("127.0.0.1") : host);
}

Response DevPictures::picture(const QString& colour, const QString& text, int width, int height,
                              double middle) {
    // The caption is centred by absolute coordinates (percentages are not read by every SVG
    // renderer) and sized to fit the width: a Chinese character takes about one font size,
    // a Latin one about half.
    double ems = 0;
    for (const QChar c : text) ems += c.unicode() < 0x80 ? 0.6 : 1.0;
    const int fontSize =
        ems > 0 ? std::max(1, std::min(height / 4, int(width * 0.85 / ems))) : height / 4;
    const QString svg = QString(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                            "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/>"
                            "<text x=\"%4\" y=\"%5\" fill=\"white\" font-size=\"%6\" "
                            "text-anchor=\"middle\">%7</text></svg>")
                            .arg(width)
                            .arg(height)
                            .arg(colour)
                            .arg(width / 2)
                            .arg(int(height * middle) + fontSize / 3)
                            .arg(fontSize)
                            .arg(text.toHtmlEscaped());
    return Response::bytes(svg.toUtf8(), "image/svg+xml");
}
