#include "DevDevices.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <algorithm>

#include "DevRoutes.h"
#include "DevSessions.h"
#include "backend/FileStore.h"

namespace {
constexpr char kDeviceKeyFile[] = "device-key";
constexpr int kDeviceKeyBytes = 32;
constexpr int kDeviceIdBytes = 16;
constexpr int kSignatureBytes = 32;
// The numbers a device cookie names at most (the ones signed in longest ago make room), so
// that it stays a few hundred bytes long.
constexpr qsizetype kMaxNumbersPerDevice = 8;
// A year: the device stays known as long as it signs in now and then.
constexpr qint64 kDeviceLifetimeSeconds = 365LL * 24 * 60 * 60;

QByteArray& deviceKey() {
    static QByteArray value;
    return value;
}

// Whether the text is `bytes` bytes written in lowercase hexadecimal digits.
bool isHex(const QByteArray& text, qsizetype bytes) {
    return text.size() == 2 * bytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The signature of a device id for a number.
QByteArray deviceSignature(const QByteArray& deviceId, const QString& mobile) {
    return QMessageAuthenticationCode::hash(deviceId + '\n' + mobile.toUtf8(), deviceKey(),
                                            QCryptographicHash::Sha256)
        .toHex();
}

// Whether two signatures are the same, in a time that does not tell where they differ.
bool sameSignature(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference = char(difference | (a[i] ^ b[i]));
    return difference == 0;
}

// A device cookie's value: "<device id>.<signature>.<signature>...", a signature of the id for
// each number that signed in on the device, the newest last.
struct DeviceCookie {
    QByteArray deviceId;
    QList<QByteArray> signatures;
};

// The device cookie the request carries, or nothing (none, or not of that form).
std::optional<DeviceCookie> deviceCookieOf(const backend::Request& request) {
    QList<QByteArray> parts =
        cookieValueIn(request.header("Cookie"), DevDevices::kCookieName).split('.');
    if (parts.size() < 2 || parts.size() > 1 + kMaxNumbersPerDevice ||
        !isHex(parts.first(), kDeviceIdBytes) ||
        !std::all_of(parts.begin() + 1, parts.end(),
                     [](const QByteArray& part) { return isHex(part, kSignatureBytes); }))
        return std::nullopt;
    const QByteArray deviceId = parts.takeFirst();
    return DeviceCookie{deviceId, parts};
}
}  // namespace

namespace DevDevices {
void open(const QString& dataDir) {
    const backend::FileStore files(dataDir);
    const backend::FileStore::Contents stored =
        files.read(kDeviceKeyFile,
                   [](const QByteArray& bytes) { return isHex(bytes.trimmed(), kDeviceKeyBytes); });
    if (stored.found == backend::FileStore::Found::Read) {
        deviceKey() = stored.bytes.trimmed();
        return;
    }
    // Without a key kept, the devices known so far are unknown from now on.
    deviceKey() = DevSessions::randomHex(kDeviceKeyBytes);
    files.write(kDeviceKeyFile, deviceKey());
}

QByteArray handOver(const backend::Request& request, const QString& mobile) {
    DeviceCookie cookie =
        deviceCookieOf(request).value_or(DeviceCookie{DevSessions::randomHex(kDeviceIdBytes), {}});
    const QByteArray signature = deviceSignature(cookie.deviceId, mobile);
    cookie.signatures.removeAll(signature);
    cookie.signatures.append(signature);
    while (cookie.signatures.size() > kMaxNumbersPerDevice) cookie.signatures.removeFirst();
    return QByteArray(kCookieName) + '=' + cookie.deviceId + '.' + cookie.signatures.join('.') +
           "; Path=/; Max-Age=" + QByteArray::number(kDeviceLifetimeSeconds) +
           "; HttpOnly; SameSite=Strict";
}

std::optional<QByteArray> deviceOf(const backend::Request& request, const QString& mobile) {
    const std::optional<DeviceCookie> cookie = deviceCookieOf(request);
    if (!cookie || deviceKey().isEmpty()) return std::nullopt;
    const QByteArray signature = deviceSignature(cookie->deviceId, mobile);
    for (const QByteArray& given : cookie->signatures)
        if (sameSignature(signature, given)) return cookie->deviceId;
    return std::nullopt;
}
}  // namespace DevDevices

DEV_ROUTES(deviceRoutes) {
    DevDevices::open(ctx.dataDir);
}
