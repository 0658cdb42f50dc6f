#!/usr/bin/env bash
# Fails when a source under src/ reads the network around the one place that bounds every
# answer (platform/BoundedNetwork: a body bound and an overall deadline on each reply):
# - a QNetworkAccessManager made anywhere else (a pointer to one is fine);
# - the reply bounds applied by hand anywhere else;
# - a raw TCP, UDP or TLS socket;
# - a WebSocket made in a file that does not bound its incoming frames and messages.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/report-matches.sh

sources=$(find src -name '*.h' -o -name '*.cpp' | grep -v '^src/platform/BoundedNetwork\.' | sort)

report "$(grep -nE 'new[[:space:]]+QNetworkAccessManager|QNetworkAccessManager[[:space:]]*[({]|QNetworkAccessManager[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[;({=]' $sources || true)" \
    "make a BoundedNetworkAccessManager instead"
report "$(grep -nE 'ReplyBounds::(apply|limitSize|limitDuration)' $sources || true)" \
    "replies are bounded by BoundedNetworkAccessManager alone"
report "$(grep -nE '\b(QTcpSocket|QUdpSocket|QSslSocket|QDtls|QNetworkDatagram|QTcpServer)\b' $sources || true)" \
    "no raw sockets: go through BoundedNetworkAccessManager"
for file in $(grep -lE 'new[[:space:]]+QWebSocket\b|QWebSocket[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[;({=]' $sources || true); do
    if ! grep -q 'setMaxAllowedIncomingMessageSize' "$file" ||
        ! grep -q 'setMaxAllowedIncomingFrameSize' "$file"; then
        report "$file:1:QWebSocket" "bound its incoming frames and messages"
    fi
done
exit "$failed"
