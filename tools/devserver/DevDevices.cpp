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
// A year: the device stays known as long as it signs in now and then.
constexpr qint64 kDeviceLifetimeSeconds = 365LL * 24 * 60 * 60;

QByteArray& deviceKey() {
    static QByteArray value;
    return value;
}

bool isDeviceKey(const QByteArray& stored) {
    const QByteArray text = stored.trimmed();
    return text.size() == 2 * kDeviceKeyBytes && std::all_of(text.begin(), text.end(), [](char c) {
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

// The value of the device cookie the request carries, or an empty one.
QByteArray deviceCookieOf(const backend::Request& request) {
    return cookieValueIn(request.header("Cookie"), DevDevices::kCookieName);
}
}  // namespace

namespace DevDevices {
void open(const QString& dataDir) {
    const backend::FileStore files(dataDir);
    const backend::FileStore::Contents stored = files.read(kDeviceKeyFile, isDeviceKey);
    if (stored.found == backend::FileStore::Found::Read) {
        deviceKey() = stored.bytes.trimmed();
        return;
    }
    // Without a key kept, the devices known so far are unknown from now on.
    deviceKey() = DevSessions::randomHex(kDeviceKeyBytes);
    files.write(kDeviceKeyFile, deviceKey());
}

QByteArray handOver(const backend::Request& request, const QString& mobile) {
    QByteArray value = deviceCookieOf(request);
    if (!deviceOf(request, mobile)) {
        const QByteArray deviceId = DevSessions::randomHex(kDeviceIdBytes);
        value = deviceId + '.' + deviceSignature(deviceId, mobile);
    }
    return QByteArray(kCookieName) + '=' + value +
           "; Path=/; Max-Age=" + QByteArray::number(kDeviceLifetimeSeconds) +
           "; HttpOnly; SameSite=Strict";
}

std::optional<QByteArray> deviceOf(const backend::Request& request, const QString& mobile) {
    const QList<QByteArray> parts = deviceCookieOf(request).split('.');
    if (parts.size() != 2 || parts[0].size() != 2 * kDeviceIdBytes || deviceKey().isEmpty() ||
        !sameSignature(deviceSignature(parts[0], mobile), parts[1]))
        return std::nullopt;
    return parts[0];
}
}  // namespace DevDevices

DEV_ROUTES(deviceRoutes) {
    DevDevices::open(ctx.dataDir);
}
