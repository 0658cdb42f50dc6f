/*
 * Each load owns itself: the object lives until its parent is destroyed, or until the idle timer
 * has measured every font, when it deletes itself.
 */
#include "services/FontsAhead.h"

#include <QFontMetrics>
#include <QTimerEvent>

namespace {
// Letters, digits and signs as the first screens show them.
const QString kSample = QStringLiteral("任务大厅我的推荐列表努力加载中，Tavik 0123456789.~");
}  // namespace

void FontsAhead::load(QObject* parent, const QList<QFont>& fonts) {
    // An empty list creates no object, so timerEvent never indexes an empty list.
    if (!fonts.isEmpty()) new FontsAhead(parent, fonts);
}

FontsAhead::FontsAhead(QObject* parent, const QList<QFont>& fonts)
    : QObject(parent), fonts_(fonts) {
    idle_.start(0, this);
}

void FontsAhead::timerEvent(QTimerEvent* event) {
    if (event->timerId() != idle_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // The rectangle is thrown away; only the layout work matters.
    QFontMetrics(fonts_[next_]).boundingRect(kSample);
    if (++next_ < fonts_.size()) return;
    idle_.stop();
    deleteLater();
}
