#pragma once
#include <QList>
#include <QPointer>
#include <functional>

class QAbstractAnimation;
class QObject;

// A clock for animations that its owner moves by hand. While one lives, the animations and
// delays of `Animations` run on it instead of the real time: nothing moves until
// `advanceBy` is called, and then everything moves by exactly that time, completions and
// delays running at the moment they fall due. Tests use it to check durations and curves
// without depending on the machine's speed.
class AnimationClock {
public:
    // Installs the clock until it is destroyed.
    AnimationClock();
    ~AnimationClock();
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    // The clock that is installed, or null when animations run on the real time.
    static AnimationClock* installed();

    // Moves the time forward by `ms`.
    void advanceBy(int ms);
    qint64 now() const { return now_; }

    // Runs `animation` (which deletes itself when it stops) on this clock from now on.
    void run(QAbstractAnimation* animation);
    // Runs `action` once `ms` have passed on this clock, while `context` lives.
    void runAfter(QObject* context, int ms, std::function<void()> action);

private:
    struct Running {
        QPointer<QAbstractAnimation> animation;
        qint64 start = 0;
    };
    struct Delay {
        qint64 due = 0;
        quint64 order = 0;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    // The next moment after now, up to `end`, at which an animation ends or a delay falls due.
    qint64 nextEvent(qint64 end) const;
    void moveAnimations();
    void runDueDelays();

    qint64 now_ = 0;
    quint64 nextOrder_ = 0;
    QList<Running> animations_;
    QList<Delay> delays_;
};
