#pragma once
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "services/FailBlock.h"

// The requests of one screen (or view, or tool): a member of its owner, through which every
// API request of the owner goes, written as
//     api_.post("User/getWalletInfo", body).overlay().done([this](const QJsonObject& answer) {
//         ...
//     });
// The request leaves at the end of that statement. An accepted answer ("retCode" "0") goes to
// `done`; a refused one shows its "retMsg" (or `refusalText`) as a toast and goes to `refused`;
// a failed request gives its reason to `fail`. Every refusal is logged on "vantiro.net" with
// its path and code. Requests still running when the sender goes are cancelled: no block runs, so
// blocks may capture `this` of the owner. A `detached()` request runs to its end even so, but once
// the sender is gone only its window-level effects (the overlay and the toasts) happen, and the
// blocks given as `doneEvenIfGone` and `failEvenIfGone`. A refusal for want of a session
// ("请先登录") waits, when a sign-in can bring the session back, for that sign-in, and the
// request goes once more once it is accepted (services/SessionRefusals.h); the busy overlay
// it asked for stays up meanwhile, so its screen stays busy until its answer comes. A
// sign-in's own refusal never waits: it is its answer. A view the request is given to hold
// (`blocking`) goes before any of its blocks runs, and with the request however else it ends:
// cancelled with its sender, dropped while it waits for a sign-in, or its blocks gone.
class Sender {
public:
    using Answer = std::function<void(const QJsonObject& answer)>;

    class Request {
    public:
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;
        Request(Request&&) = delete;
        Request& operator=(Request&&) = delete;
        // Sends the request.
        ~Request();

        // The shared busy overlay covers the window while the request runs.
        Request& overlay(bool shown = true);
        // `view` lives as long as the request: deleted before any block runs with the
        // answer or the failure, and when the request ends without running them.
        Request& blocking(QWidget* view);
        // Runs with an accepted answer.
        Request& done(Answer block);
        // Runs with a refused answer, after its toast.
        Request& refused(Answer block);
        // How long the refusal toast stays (1 s unless said otherwise).
        Request& refusalSeconds(double seconds);
        // The refusal toast shows `text` in place of "retMsg".
        Request& refusalText(const QString& text);
        // The refusal toast shows the text that `chosen` makes of the refused answer, also once
        // the sender is gone (so it must not capture the owner).
        Request& refusalTextFor(std::function<QString(const QJsonObject& answer)> chosen);
        // An accepted answer shows `text` as a toast, before `done`.
        Request& doneToast(const QString& text, double seconds);
        // Takes every answer as it came, accepted or refused, in place of `done`, `refused`
        // and the refusal toast (refusals are still logged).
        Request& answered(Answer block);
        // Runs when no usable answer came, with the reason if it takes one.
        Request& fail(FailBlock block);
        // The request outlives the sender.
        Request& detached();
        // The request is a sign-in: a refusal for want of a session is its answer, not one
        // to wait for a sign-in with (that would be itself).
        Request& signsIn();
        // What a detached request does beyond its owner, also once the sender is gone (a
        // stored change, a notification, a toast chosen by the answer): runs with an accepted
        // answer before `done`, or when no usable answer came before `fail`. These blocks must
        // not capture the owner.
        Request& doneEvenIfGone(Answer block);
        Request& failEvenIfGone(FailBlock block);

    private:
        friend class Sender;
        Request(const Sender& sender, QString host, QString path, std::optional<QJsonObject> body);

        const Sender& sender_;
        QString host_;
        QString path_;
        std::optional<QJsonObject> body_;
        bool overlay_ = false;
        QPointer<QWidget> blocking_;
        bool detached_ = false;
        bool signsIn_ = false;
        double refusalSeconds_ = 1.0;
        QString refusalText_;
        std::function<QString(const QJsonObject& answer)> refusalTextFor_;
        QString doneToast_;
        double doneSeconds_ = 0;
        Answer done_;
        Answer refused_;
        Answer answered_;
        FailBlock fail_;
        Answer doneEvenIfGone_;
        FailBlock failEvenIfGone_;
    };

    Sender();
    ~Sender();
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    // A POST of `body` as JSON to the API base URL joined with `path`.
    Request post(const QString& path, const QJsonObject& body) const;
    // A POST to another host; a missing body sends none.
    Request postWithHost(const QString& host, const QString& path,
                         const std::optional<QJsonObject>& body) const;
    // Cancels the requests it still runs, as its end would (detached ones run on).
    void cancel();

private:
    // Ends with the sender; its end cancels the requests made for it.
    std::unique_ptr<QObject> life_;
};
