#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "backend/BackendServer.h"

// The devices that signed in to a number. A sign-in with the right password hands the client
// a long-lived cookie kCookieName: a random device id and, for each number that signed in on
// the device, the id's signature for that number by a key kept in device-key of the data
// folder (so that a restart keeps the cookies good). A later sign-in to another number keeps
// the device id and adds that number's signature, so a phone shared by several accounts stays
// known to each of them. A client that shows one good for the number it tries is that device,
// whose wrong passwords are counted apart from everyone else's (see passwordWaits()), so that
// no stranger's guesses hold it up; a client without one is unknown.
namespace DevDevices {
inline constexpr char kCookieName[] = "vantiro_device";

// Takes the key of the data folder, made there the first time.
void open(const QString& dataDir);
// The Set-Cookie header's value that hands over the device cookie with the number: the one the
// request carried with the number's signature added (the numbers signed in longest ago make
// room past a few), or a new device's when it carried none.
QByteArray handOver(const backend::Request& request, const QString& mobile);
// The id of the device the request's cookie makes it for the number, or nothing (no cookie,
// or one without the number, or one not signed by the key).
std::optional<QByteArray> deviceOf(const backend::Request& request, const QString& mobile);
}  // namespace DevDevices
