#pragma once
#include "shell/RootViewController.h"

// The message centre, pushed with the tab bar hidden; its back button pops it.
class MessageListViewController : public RootViewController {
    Q_OBJECT
public:
    explicit MessageListViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    void viewDidLoad() override;
};
