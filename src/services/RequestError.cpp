/*
 * Builds a log line from the kind's phrase, adding the status for HttpStatus and then any detail
 * in parentheses: status 404 with detail "x" gives "HTTP status 404 (x)".
 */
#include "services/RequestError.h"

QString RequestError::describe() const {
    QString text;
    switch (kind) {
        case NoAnswer:
            text = QStringLiteral("no answer");
            break;
        case TimedOut:
            text = QStringLiteral("timed out");
            break;
        case TooLarge:
            text = QStringLiteral("too large");
            break;
        case HttpStatus:
            text = QStringLiteral("HTTP status %1").arg(httpStatus);
            break;
        case NotJson:
            text = QStringLiteral("not JSON");
            break;
        case NotObject:
            text = QStringLiteral("not a JSON object");
            break;
    }
    if (!detail.isEmpty()) text += QStringLiteral(" (%1)").arg(detail);
    return text;
}
