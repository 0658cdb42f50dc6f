/*
 * Keeps each file message's transfer fraction for the GUI thread and signals every change to it.
 */
#include "chat/cells/KFTransferProgress.h"

#include <QCoreApplication>

#include "platform/SingleInstance.h"

KFTransferProgress& KFTransferProgress::shared() {
    return *SingleInstance<KFTransferProgress>::get([] { return new KFTransferProgress(); });
}

void KFTransferProgress::resetForTesting() {
    SingleInstance<KFTransferProgress>::reset();
}

float KFTransferProgress::fraction(const QString& messageId) const {
    return fractions_.value(messageId, 0.0f);
}

void KFTransferProgress::setFraction(const QString& messageId, float fraction) {
    if (messageId.isEmpty()) return;
    // Clamped to 0..1, so 1.3 becomes 1 and -0.2 becomes 0; a 0 drops the entry, so the hash holds
    // only running transfers and fraction() falls back to 0.
    const float bounded = qBound(0.0f, fraction, 1.0f);
    if (bounded == 0.0f)
        fractions_.remove(messageId);
    else
        fractions_.insert(messageId, bounded);
    emit changed(messageId, bounded);
}

void KFTransferProgress::post(const QString& messageId, float fraction) {
    // Queued on the application object, so setFraction runs later on the GUI thread with copies of
    // both arguments.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [messageId, fraction] { shared().setFraction(messageId, fraction); }, Qt::QueuedConnection);
}
