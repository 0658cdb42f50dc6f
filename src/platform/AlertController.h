#pragma once
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class Window;

// The system alert and action sheet: a title, a message and actions, laid over a window
// and taking every touch while shown. A tapped action reports its index (in the order the
// actions were added) and title, then the alert goes.
class AlertController : public QWidget {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };
    enum class ActionStyle { Default, Cancel, Destructive };
    using Handler = std::function<void(int index, const QString& title)>;
    struct Action {
        QString title;
        ActionStyle style = ActionStyle::Default;
        Handler handler;
    };

    AlertController(const QString& title, const QString& message, Style style = Style::Alert);

    QString title() const { return title_; }
    QString message() const { return message_; }
    Style preferredStyle() const { return style_; }
    void addAction(const QString& title, ActionStyle style, Handler handler = {});
    const QList<Action>& actions() const { return actions_; }

    // Lays the alert over `window` (the key window when none is given).
    void show(Window* window = nullptr);
    // Runs the action at `index` as a tap on it does.
    void tapAction(int index);

signals:
    void actionTapped(int index, const QString& title);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* buildAlertCard();
    QWidget* buildSheet();
    QWidget* actionButton(int index, QWidget* parent, bool lineAbove);

    QString title_;
    QString message_;
    Style style_;
    QList<Action> actions_;
    bool done_ = false;
};
