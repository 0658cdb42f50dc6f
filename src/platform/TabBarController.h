#pragma once
#include <QList>

#include "platform/ViewController.h"

// Screens side by side, one selected at a time, with a tab bar at the bottom (49 points)
// that the selected navigation stack can hide.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 49;

    explicit TabBarController(QObject* parent = nullptr);

    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const;
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    // The bar widget at the bottom; apps lay their own buttons over it.
    QWidget* tabBar();
    bool isTabBarHidden() const;
    void updateTabBarVisibility();

signals:
    void selectionChanged(int index);

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    QList<ViewController*> visibleChildren() const override;

private:
    void layoutChildren();
    QList<QPointer<ViewController>> controllers_;
    int selectedIndex_ = -1;
    QWidget* tabBar_ = nullptr;
};
