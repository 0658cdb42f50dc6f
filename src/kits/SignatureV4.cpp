/*
 * Builds the Authorization header values of Signature Version 4. canonicalRequest joins the
 * method, path, query, normalized headers, signed header names and payload hash. stringToSign
 * hashes that text together with the timestamp and scope. signingKey derives a per-day key by
 * chained HMAC over the date, region and service, and signature HMACs the string to sign with that
 * key. Every time field comes from the same instant in UTC, so the date header and the scope
 * agree.
 */
#include "kits/SignatureV4.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <algorithm>

namespace {
constexpr char kAlgorithm[] = "AWS4-HMAC-SHA256";

QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Lower-case names, each once, sorted; values trimmed with inner runs of blanks collapsed,
// and the values of a name that repeats joined by "," in the order they came.
SignatureV4::Headers canonicalHeaders(const SignatureV4::Headers& headers) {
    // Each header is looked up among the names kept so far: {"Host","a"}, {"X-A"," 1  2 "},
    // {"x-a","3"} give host:a and x-a:1 2,3.
    SignatureV4::Headers list;
    for (const auto& [name, value] : headers) {
        const QByteArray lower = name.toLower();
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const auto& header) { return header.first == lower; });
        if (same != list.end())
            same->second += ',' + value.simplified();
        else
            list.append({lower, value.simplified()});
    }
    // Names are unique once merged, so the unstable sort still gives one order, by byte value.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}
}  // namespace

SignatureV4::SignatureV4(QString accessKeyId, QString secretKey, QString region, QString service)
    : accessKeyId_(std::move(accessKeyId)),
      secretKey_(std::move(secretKey)),
      region_(std::move(region)),
      service_(std::move(service)) {}

QByteArray SignatureV4::encodePath(const QString& path) {
    // Unreserved characters and "/" stay as they are: "a b/ü" becomes "a%20b/%C3%BC".
    return path.toUtf8().toPercentEncoding("/", QByteArray(), '%');
}

QByteArray SignatureV4::payloadHash(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

QByteArray SignatureV4::amzDate(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

QByteArray SignatureV4::signedHeaders(const Headers& headers) {
    QByteArrayList names;
    for (const auto& header : canonicalHeaders(headers)) names.append(header.first);
    return names.join(';');
}

QByteArray SignatureV4::canonicalRequest(const Request& request) {
    QByteArray headerLines;
    for (const auto& [name, value] : canonicalHeaders(request.headers))
        headerLines += name + ':' + value + '\n';
    // Each header line already ends in "\n", so the extra "\n" leaves the blank line that
    // separates the headers from the signed names.
    return request.method + '\n' + request.path + '\n' + request.query + '\n' + headerLines + '\n' +
           signedHeaders(request.headers) + '\n' + request.payloadHash;
}

QByteArray SignatureV4::scope(const QDateTime& time) const {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd")).toLatin1() + '/' + region_.toUtf8() +
           '/' + service_.toUtf8() + "/aws4_request";
}

QByteArray SignatureV4::stringToSign(const Request& request, const QDateTime& time) const {
    const QByteArray hashed =
        QCryptographicHash::hash(canonicalRequest(request), QCryptographicHash::Sha256).toHex();
    return QByteArray(kAlgorithm) + '\n' + amzDate(time) + '\n' + scope(time) + '\n' + hashed;
}

QByteArray SignatureV4::signingKey(const QDateTime& time) const {
    const QByteArray day = time.toUTC().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    // The chain starts from the secret prefixed with "AWS4"; the key depends on the day, so a
    // signature made one day does not verify with the next day's key.
    QByteArray key = hmac("AWS4" + secretKey_.toUtf8(), day);
    key = hmac(key, region_.toUtf8());
    key = hmac(key, service_.toUtf8());
    return hmac(key, "aws4_request");
}

QByteArray SignatureV4::signature(const Request& request, const QDateTime& time) const {
    return hmac(signingKey(time), stringToSign(request, time)).toHex();
}

QByteArray SignatureV4::authorization(const Request& request, const QDateTime& time) const {
    // Credential is the access key id followed by the same scope that went into the string to
    // sign.
    return QByteArray(kAlgorithm) + " Credential=" + accessKeyId_.toUtf8() + '/' + scope(time) +
           ", SignedHeaders=" + signedHeaders(request.headers) +
           ", Signature=" + signature(request, time);
}
