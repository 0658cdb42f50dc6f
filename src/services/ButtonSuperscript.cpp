/*
 * Puts a count badge on a button's corner. showSuperscript builds a styled label and gives it to a
 * BadgeTracker, a child of the button that is found again by its object name. The tracker watches
 * the button's move, resize, show, hide, parent and stacking events and places the badge again
 * after each one. The badge is a child of the button's parent, so the tracker owns it and deletes
 * it when the tracker goes.
 */
#include "services/ButtonSuperscript.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>

#include "platform/Label.h"
#include "platform/ViewTag.h"
#include "services/Fonts.h"

namespace {
constexpr const char* kTrackerName = "SuperscriptTracker";
constexpr int kSize = 16;

// Keeps a button's badge on its corner: moves it with the button, shows and hides it with
// the button and takes it along when the button changes parent. Deleted with the button,
// it deletes the badge.
class BadgeTracker : public QObject {
public:
    BadgeTracker(QAbstractButton* button, QLabel* badge, bool wanted)
        : QObject(button), button_(button), badge_(badge), wanted_(wanted) {
        setObjectName(kTrackerName);
        button->installEventFilter(this);
        place();
    }
    // The badge is the host's child, not the tracker's, so the tracker deletes it here; the
    // QPointer is null if the host already deleted it.
    ~BadgeTracker() override { delete badge_.data(); }

    QLabel* badge() const { return badge_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_) {
            switch (event->type()) {
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::Show:
                case QEvent::Hide:
                case QEvent::ParentChange:
                case QEvent::ZOrderChange:
                    place();
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        if (!badge_) return;
        QWidget* host = button_->parentWidget() ? button_->parentWidget() : button_;
        if (badge_->parentWidget() != host) badge_->setParent(host);
        // The badge sits 6 pixels in from the right edge and 6 above the top. For example, a
        // 40-wide button at (100,20) puts the 16-pixel badge at (134,14), so it overhangs 10
        // pixels to the right.
        const QPoint corner(button_->width() - 6, -6);
        const QPoint origin = host == button_ ? corner : button_->pos() + corner;
        badge_->setGeometry(QRect(origin, QSize(kSize, kSize)));
        // The badge stays hidden for a zero count. A parent-hosted badge also hides while the
        // button is hidden, because it is not the button's child.
        badge_->setVisible(wanted_ && (host == button_ || !button_->isHidden()));
        badge_->raise();
    }

    QAbstractButton* button_;
    QPointer<QLabel> badge_;
    bool wanted_;
};

BadgeTracker* trackerOf(const QAbstractButton* button) {
    return button ? button->findChild<BadgeTracker*>(kTrackerName, Qt::FindDirectChildrenOnly)
                  : nullptr;
}
}  // namespace

namespace buttonSuperscript {
void showSuperscript(QAbstractButton* button, qint64 count) {
    if (!button) return;
    // Deleting the old tracker also deletes the old badge, so the button never carries two.
    delete trackerOf(button);

    auto* badge = new Label();
    badge->setObjectName("Superscript");
    ViewTag::setTag(badge, kBadgeTag);
    badge->setAlignment(Qt::AlignCenter);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    badge->setStyleSheet(
        "QLabel { background-color: red; color: white; border-radius: 8px; padding: 0px; }");
    badge->setFont(Fonts::systemFont(count >= 10 ? 10 : 12));
    badge->setText(count >= 100 ? QStringLiteral("···") : QString::number(count));

    new BadgeTracker(button, badge, count != 0);
}

QLabel* superscript(const QAbstractButton* button) {
    BadgeTracker* tracker = trackerOf(button);
    return tracker ? tracker->badge() : nullptr;
}
}  // namespace buttonSuperscript
