/*
 * Hands out and checks code proofs: make() puts a random token in the cookie and returns only its
 * digest to keep, and carries() digests the request's cookie token and compares it with that.
 */
#include "DevCodeProofs.h"

#include "DevSessions.h"

namespace {
constexpr int kProofTokenBytes = 32;
}  // namespace

namespace DevCodeProofs {
Proof make(qint64 seconds) {
    const QByteArray token = DevSessions::randomHex(kProofTokenBytes);
    return {QByteArray(kCookieName) + '=' + token +
                "; Path=/; Max-Age=" + QByteArray::number(seconds) + "; HttpOnly; SameSite=Strict",
            DevSessions::digestOf(token)};
}

bool carries(const backend::Request& request, const QByteArray& digest) {
    const QByteArray token = cookieValueIn(request.header("Cookie"), kCookieName);
    // An empty kept digest or a missing cookie answers false before any digest is compared.
    return !digest.isEmpty() && !token.isEmpty() && DevSessions::digestOf(token) == digest;
}
}  // namespace DevCodeProofs
