#pragma once
#include <QHash>
#include <QObject>
#include <QString>

// How far the transfer of each file message has come, by message id, so that a row shows
// the progress of its own message only, also when the table reuses rows and after the
// row that started a transfer has gone. Used on the GUI thread.
class KFTransferProgress : public QObject {
    Q_OBJECT
public:
    static KFTransferProgress& shared();
    static void resetForTesting();

    // The fraction done (0 to 1) of the message's transfer; 0 when none runs.
    float fraction(const QString& messageId) const;
    void setFraction(const QString& messageId, float fraction);
    // Sets the fraction on the GUI thread, from any thread.
    static void post(const QString& messageId, float fraction);

signals:
    void changed(const QString& messageId, float fraction);

private:
    KFTransferProgress() = default;

    QHash<QString, float> fractions_;
};
