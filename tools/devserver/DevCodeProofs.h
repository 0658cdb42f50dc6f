#pragma once
#include <QByteArray>

#include "backend/BackendServer.h"

// The proof that a client checked a number's texted code, which the reset of a forgotten
// password and a registration ask of the client that sends them. A right code hands the client
// that checked it a cookie kCookieName, a random token good for as long as the code is (the app's
// cookie jar keeps it and sends it back as it does the session); the back end keeps only the
// token's digest, with the number it proves, until the proof is used.
namespace DevCodeProofs {
inline constexpr char kCookieName[] = "vantiro_code";

// A proof made for a client: the Set-Cookie header's value that hands it over, and the digest
// to keep, by which carries() knows it again.
struct Proof {
    QByteArray setCookie;
    QByteArray digest;
};
// A new proof, good for `seconds`.
Proof make(qint64 seconds);
// Whether the request carries the proof whose digest is `digest` (never so for an empty one).
bool carries(const backend::Request& request, const QByteArray& digest);
}  // namespace DevCodeProofs
