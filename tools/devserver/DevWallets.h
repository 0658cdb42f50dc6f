#pragma once
#include <QString>

// The demo world's wallets (wallet.json of the data folder), kept in fen.
namespace DevWallets {
// The available balance of the user's wallet in fen; 0 for a user without a wallet.
qint64 availableFen(const QString& dataDir, qint64 userId);
}  // namespace DevWallets
