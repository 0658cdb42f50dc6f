#pragma once
#include <QAnimationDriver>
#include <QList>
#include <QPointer>
#include <functional>

// A clock for animations that its owner moves by hand. While one lives, every property
// animation and every delay of `Animations` runs on it instead of the real time: nothing
// moves until `advanceBy` is called, and then everything moves by exactly that time. Tests
// use it to check durations and curves without depending on the machine's speed.
class AnimationClock : public QAnimationDriver {
    Q_OBJECT
public:
    // Installs the clock for the GUI thread until it is destroyed.
    explicit AnimationClock(QObject* parent = nullptr);
    ~AnimationClock() override;
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    // The clock that is installed, or null when animations run on the real time.
    static AnimationClock* installed();

    // Moves the time forward by `ms`: animations started since the last step join first,
    // then they advance, then the delays that are due run in the order they fall due.
    void advanceBy(int ms);
    qint64 elapsed() const override { return now_; }

    // Runs `action` once `ms` have passed on this clock, while `context` lives.
    void runAfter(QObject* context, int ms, std::function<void()> action);
    // The delays still waiting.
    qsizetype pendingDelays() const { return delays_.size(); }

private:
    struct Delay {
        qint64 due = 0;
        quint64 order = 0;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    void runDueDelays();

    qint64 now_ = 0;
    quint64 nextOrder_ = 0;
    QList<Delay> delays_;
};
