#pragma once
#include <QString>

// The demo world's wallets (wallet.json of the data folder), kept in fen.
namespace DevWallets {
// The available balance of the user's wallet in fen; 0 for a user without a wallet.
qint64 availableFen(const QString& dataDir, qint64 userId);
// Pays a passed case's commission into the user's wallet: the available balance grows by
// `fen` and the commission bill gets a "任务佣金" row of now on top. False when the wallets
// could not be written.
bool creditCommission(const QString& dataDir, qint64 userId, qint64 fen, const QString& busiName,
                      const QString& caseNbr);
}  // namespace DevWallets
