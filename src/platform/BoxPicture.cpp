#include "platform/BoxPicture.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/Label.h"

namespace {
struct BoxKey {
    QString declarations;
    BoxOf kind;
    QSize size;
    qreal ratio;
    QRgb ground;
    bool operator==(const BoxKey&) const = default;
};

size_t qHash(const BoxKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.declarations, int(key.kind), key.size.width(), key.size.height(),
                      key.ratio, key.ground);
}

// Room for the boxes of a list's rows: a progress bar's fill at each of its widths, at three
// device pixels per point, takes about a third of it.
constexpr qsizetype kKeptBytes = 16 * 1024 * 1024;

// The box as the style sheet draws it on a child widget of its size, over the ground.
QImage madeBox(const BoxKey& key) {
    QWidget holder;
    holder.setStyleSheet(QStringLiteral("#box { %1 }").arg(key.declarations));
    QWidget* box = key.kind == BoxOf::Label ? new Label(&holder) : new QWidget(&holder);
    box->setObjectName(QStringLiteral("box"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->resize(key.size);
    QImage picture((QSizeF(key.size) * key.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(key.ratio);
    picture.fill(QColor::fromRgba(key.ground));
    // Drawn as a window draws its children: their own backgrounds only.
    holder.resize(key.size);
    holder.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}
}  // namespace

void drawBox(QPainter& painter, const QRect& rect, const QString& declarations, BoxOf kind,
             const QColor& ground) {
    if (rect.isEmpty()) return;
    const qreal ratio = painter.deviceTransform().m11();
    static QCache<BoxKey, QImage> pictures(kKeptBytes);
    const BoxKey key{declarations, kind, rect.size(), ratio,
                     ground.isValid() ? ground.rgba() : qRgba(0, 0, 0, 0)};
    if (const QImage* kept = pictures.object(key)) {
        painter.drawImage(rect.topLeft(), *kept);
        return;
    }
    const QImage made = madeBox(key);
    pictures.insert(key, new QImage(made), made.sizeInBytes());
    painter.drawImage(rect.topLeft(), made);
}
