#include "DevPictures.h"

#include <QByteArray>

using backend::Request;
using backend::Response;

QString DevPictures::hostOf(const Request& request) {
    const QByteArray host = request.header("Host");
    return "http://" + QString::fromLatin1(host.isEmpty() ? QByteArray("127.0.0.1") : host);
}

Response DevPictures::picture(const QString& colour, const QString& text, int width, int height) {
    const QString svg = QString(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                            "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/>"
                            "<text x=\"50%\" y=\"55%\" fill=\"white\" font-size=\"%4\" "
                            "text-anchor=\"middle\">%5</text></svg>")
                            .arg(width)
                            .arg(height)
                            .arg(colour)
                            .arg(height / 4)
                            .arg(text.toHtmlEscaped());
    return Response::bytes(svg.toUtf8(), "image/svg+xml");
}
