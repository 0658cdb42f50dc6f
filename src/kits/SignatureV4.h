#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// Request signing of S3-compatible object storage (AWS Signature Version 4, header form).
class SignatureV4 {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;       // "PUT"
        QByteArray path;         // percent-encoded path as it goes on the wire (encodePath)
        QByteArray query;        // canonical query text; empty for plain object requests
        Headers headers;         // the headers to sign, names in any case
        QByteArray payloadHash;  // lower-case hex SHA-256 of the body
    };

    SignatureV4(QString accessKeyId, QString secretKey, QString region,
                QString service = QStringLiteral("s3"));

    // The value of the Authorization header for the request at the given time.
    QByteArray authorization(const Request& request, const QDateTime& time) const;
    // The hex signature alone.
    QByteArray signature(const Request& request, const QDateTime& time) const;

    static QByteArray canonicalRequest(const Request& request);
    static QByteArray signedHeaders(const Headers& headers);
    // Percent-encodes every byte of the UTF-8 path except A-Z a-z 0-9 - . _ ~ and "/".
    static QByteArray encodePath(const QString& path);
    static QByteArray payloadHash(const QByteArray& body);
    // "yyyyMMddTHHmmssZ" in UTC, the form of the x-amz-date header.
    static QByteArray amzDate(const QDateTime& time);

private:
    QByteArray scope(const QDateTime& time) const;
    QByteArray stringToSign(const Request& request, const QDateTime& time) const;
    QByteArray signingKey(const QDateTime& time) const;

    QString accessKeyId_;
    QString secretKey_;
    QString region_;
    QString service_;
};
