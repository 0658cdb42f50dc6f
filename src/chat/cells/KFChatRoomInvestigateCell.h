#pragma once
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "chat/cells/KFChatRoomBaseCell.h"

class QLabel;
class QPushButton;

// A survey invitation: a notice, up to five stars choosing one of the survey's options and
// "提交", which hands the chosen option to the kit as the invitation's rating (the kit
// removes the invitation as the rating goes out; one that could not go stays to be rated
// again), or, with no options to choose from, only removes the invitation. Until the room
// has the survey's options the invitation shows no star and "提交" waits. The star chosen
// belongs to the invitation, not to the cell: a cell reused for another invitation shows
// and submits that one's choice.
class KFChatRoomInvestigateCell : public KFChatRoomBaseCell {
    Q_OBJECT
public:
    // The star chosen on each invitation, by the invitation's message id.
    using Choices = QHash<QString, int>;

    explicit KFChatRoomInvestigateCell(CellStyle style = StyleDefault,
                                       const QString& reuseIdentifier = {},
                                       QWidget* parent = nullptr);

    // The survey's options, each with its "name" (shown) and "value" (submitted); the
    // stars follow them (one star per option, at most five). None while they are loading.
    void setInvestigateArray(const std::optional<QList<QVariantMap>>& options);
    // Where the choices are kept, shared by the cells of one room (by default the cell's own).
    void setChoices(std::shared_ptr<Choices> choices);
    void setData(const ChatMessage& message) override;
    // Star `n` (1 to 5) chooses option N - n of N options.
    void buttonAction(int n);
    void submitAction();

    QWidget* backgrounView() const { return backgrounView_; }
    QLabel* warnLabel() const { return warnLabel_; }
    QLabel* investigateLabel() const { return investigateLabel_; }
    QPushButton* submitButton() const { return submitButton_; }
    QPushButton* star(int n) const { return stars_.value(n - 1); }

private:
    void createUI();
    // Shows the stars and the option of the invitation's choice, or, with none chosen, three
    // lit.
    void showChoice();
    void choose(int index);
    void updateSubmitButton();

    QWidget* backgrounView_ = nullptr;
    QLabel* warnLabel_ = nullptr;
    std::optional<QList<QVariantMap>> investigateArray_;
    QLabel* investigateLabel_ = nullptr;
    QString investigateValue_;
    QPushButton* submitButton_ = nullptr;
    QList<QPushButton*> stars_;
    QString messageId_;
    std::shared_ptr<Choices> choices_ = std::make_shared<Choices>();
    // A submission of this invitation waits for the kit.
    bool submitting_ = false;
};
