#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "backend/BackendServer.h"

// The devices that signed in to a number. A sign-in with the right password hands the client
// a long-lived cookie kCookieName bound to that number: a random device id and its signature
// by a key kept in device-key of the data folder (so that a restart keeps the cookies good).
// A client that shows one for the number it tries is that device, whose wrong passwords are
// counted apart from everyone else's (see passwordWaits()), so that no stranger's guesses
// hold it up; a client without one is unknown.
namespace DevDevices {
inline constexpr char kCookieName[] = "vantiro_device";

// Takes the key of the data folder, made there the first time.
void open(const QString& dataDir);
// The Set-Cookie header's value that hands over the device cookie of the number: the one the
// request carried when it is good for the number, else a new one.
QByteArray handOver(const backend::Request& request, const QString& mobile);
// The id of the device the request's cookie makes it for the number, or nothing (no cookie,
// or one of another number, or one not signed by the key).
std::optional<QByteArray> deviceOf(const backend::Request& request, const QString& mobile);
}  // namespace DevDevices
