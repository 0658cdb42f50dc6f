#pragma once
#include <QStringList>
#include <QUrl>

#include "platform/ViewController.h"

// The platform's activity sheet for one item: a panel at the bottom of the window naming
// the item, with the activities that are not excluded and "取消". The stand-in offers no
// activity of its own: the item is never opened or handed to another program.
class ActivityViewController : public ViewController {
    Q_OBJECT
public:
    explicit ActivityViewController(const QUrl& item, QObject* parent = nullptr);

    QUrl item() const { return item_; }
    QStringList excludedActivityTypes() const { return excluded_; }
    void setExcludedActivityTypes(const QStringList& types) { excluded_ = types; }

    void loadView() override;

private:
    QUrl item_;
    QStringList excluded_;
};
