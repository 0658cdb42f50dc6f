#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "chat/KFChatRoomViewController.h"
#include "platform/ActivityIndicatorView.h"

class ViewController;

// The "联系客服" row of the "我的" tab: the sheet with the online chat and the hotline, the
// sign-in to the chat kit, the choice of an agent group and the opening of the chat room.
// Lives as long as its screen; so do its observers of the kit's sign-in notices.
class CustomerServiceEntry : public QObject {
    Q_OBJECT
public:
    // The persona shown for the online service and the hotline dialled.
    static const QString kPersonaName;
    static const QString kHotline;

    // `screen` opens the room on its navigation stack; `userName` gives the profile's name
    // (empty before the profile has arrived).
    CustomerServiceEntry(ViewController* screen, std::function<QString()> userName);

    void showSheet();
    bool isFirstClick() const { return isFirstClick_; }
    ActivityIndicatorView* indicatorView() const { return indicatorView_; }
    // The room opened last; none once it has gone.
    KFChatRoomViewController* chatRoomViewController() const { return chatRoomViewController_; }

private:
    void startChat();
    void callHotline();
    void loginSuccess();
    void loginFaile();
    void chooseGroup(const QList<QVariantMap>& groups);
    void showChatRoomViewController(const QString& peerId);

    ViewController* screen_;
    std::function<QString()> userName_;
    bool isFirstClick_ = true;
    QPointer<ActivityIndicatorView> indicatorView_;
    QPointer<KFChatRoomViewController> chatRoomViewController_;
};
