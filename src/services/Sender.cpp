/*
 * Builds each API request as a Request chained off a Sender and sends it from the Request's
 * destructor, once the statement that built it ends. The destructor wraps the owner's blocks with
 * boundTo on the sender's life_ object. It builds `take`, which turns an answer into toasts, logs
 * and block calls, and `send`, which posts through the shared VTNetworkingTool, tied to life_
 * unless detached. A refusal for want of a session can be handed to SessionRefusals, which later
 * calls either send(take) or take(answer); cancel() swaps life_ for a new object.
 */
#include "services/Sender.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <memory>
#include <utility>

#include "platform/BoundTo.h"
#include "platform/LogCategories.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/SessionRefusals.h"
#include "services/VTNetworkingTool.h"

namespace {
// Keeps the busy overlay up from keepUp() until it ends.
class KeptOverlay {
public:
    KeptOverlay() = default;
    KeptOverlay(const KeptOverlay&) = delete;
    KeptOverlay& operator=(const KeptOverlay&) = delete;
    // The release happens only when keepUp() took a hold and the tool object still exists;
    // QPointer reads null once that object is deleted.
    ~KeptOverlay() {
        if (tool_) tool_->hudRelease();
    }
    // Takes one hold on the shared overlay, matched by the single release in the destructor.
    void keepUp() {
        tool_ = VTNetworkingTool::sharedInstance();
        tool_->hudHold();
    }

private:
    QPointer<VTNetworkingTool> tool_;
};

// Deletes the view a request holds, at the latest when the last of the request's blocks goes.
class HeldView {
public:
    explicit HeldView(QWidget* view) : view_(view) {}
    HeldView(const HeldView&) = delete;
    HeldView& operator=(const HeldView&) = delete;
    // Runs when the last shared_ptr copy, held by the fail and take blocks or by the
    // SessionRefusals entries, goes, so the view is deleted even when no block ever runs.
    ~HeldView() { remove(); }
    // After the first delete the QPointer reads null, so later calls, including the destructor's,
    // delete nullptr and do nothing.
    void remove() { delete view_.data(); }

private:
    QPointer<QWidget> view_;
};
}  // namespace

// The life_ object's address is what every request made through this sender is tied to.
Sender::Sender() : life_(std::make_unique<QObject>()) {}

Sender::~Sender() = default;

Sender::Request Sender::post(const QString& path, const QJsonObject& body) const {
    return Request(*this, VTNetworkingTool::apiHost(), path, body);
}

Sender::Request Sender::postWithHost(const QString& host, const QString& path,
                                     const std::optional<QJsonObject>& body) const {
    return Request(*this, host, path, body);
}

// Replacing life_ destroys the object that earlier requests were tied to. Requests made afterwards
// tie to the new one, so the sender stays usable.
void Sender::cancel() {
    life_ = std::make_unique<QObject>();
}

// Keeps a reference to the sender, so the Request must end before it; it is a temporary that ends
// with its statement.
Sender::Request::Request(const Sender& sender, QString host, QString path,
                         std::optional<QJsonObject> body)
    : sender_(sender), host_(std::move(host)), path_(std::move(path)), body_(std::move(body)) {}

Sender::Request& Sender::Request::overlay(bool shown) {
    overlay_ = shown;
    return *this;
}

Sender::Request& Sender::Request::blocking(QWidget* view) {
    blocking_ = view;
    return *this;
}

Sender::Request& Sender::Request::done(Answer block) {
    done_ = std::move(block);
    return *this;
}

Sender::Request& Sender::Request::refused(Answer block) {
    refused_ = std::move(block);
    return *this;
}

Sender::Request& Sender::Request::refusalSeconds(double seconds) {
    refusalSeconds_ = seconds;
    return *this;
}

Sender::Request& Sender::Request::refusalText(const QString& text) {
    refusalText_ = text;
    return *this;
}

Sender::Request& Sender::Request::refusalTextFor(
    std::function<QString(const QJsonObject& answer)> chosen) {
    refusalTextFor_ = std::move(chosen);
    return *this;
}

Sender::Request& Sender::Request::doneToast(const QString& text, double seconds) {
    doneToast_ = text;
    doneSeconds_ = seconds;
    return *this;
}

Sender::Request& Sender::Request::answered(Answer block) {
    answered_ = std::move(block);
    return *this;
}

Sender::Request& Sender::Request::fail(FailBlock block) {
    fail_ = std::move(block);
    return *this;
}

Sender::Request& Sender::Request::detached() {
    detached_ = true;
    return *this;
}

Sender::Request& Sender::Request::signsIn() {
    signsIn_ = true;
    return *this;
}

Sender::Request& Sender::Request::doneEvenIfGone(Answer block) {
    doneEvenIfGone_ = std::move(block);
    return *this;
}

Sender::Request& Sender::Request::failEvenIfGone(FailBlock block) {
    failEvenIfGone_ = std::move(block);
    return *this;
}

Sender::Request::~Request() {
    // Read when the request leaves, so a request made after cancel() ties to the new life object.
    QObject* life = sender_.life_.get();
    // Shared by every copy of the fail and take blocks; stays null when no view was given, so the
    // `if (held)` steps are skipped.
    const auto held = blocking_ ? std::make_shared<HeldView>(blocking_.data()) : nullptr;
    // The owner's blocks; a detached request skips them once the sender is gone.
    const auto owned = [life](Answer block) -> Answer {
        if (!block) return {};
        return boundTo(life, std::move(block));
    };
    // An empty block stays empty rather than wrapped, so the later `if (done)` style checks still
    // see that none was given.
    Answer done = owned(std::move(done_));
    Answer refused = owned(std::move(refused_));
    Answer answered = owned(std::move(answered_));
    FailBlock fail;
    if (fail_)
        fail =
            boundTo(life, [block = std::move(fail_)](const RequestError& error) { block(error); });
    // With both given, failEvenIfGone runs first and the owner's fail runs after it.
    if (failEvenIfGone_)
        fail = [anyway = std::move(failEvenIfGone_),
                owner = std::move(fail)](const RequestError& error) {
            anyway(error);
            owner(error);
        };
    // Wrapped last, so the view is deleted before any fail block runs.
    if (held)
        fail = [held, owner = std::move(fail)](const RequestError& error) {
            held->remove();
            owner(error);
        };
    // Used only in the logs: a host ending in "/v1/" joined with "User/getWalletInfo" logs
    // "/v1/User/getWalletInfo".
    const QString path = QUrl(host_ + path_).path();
    // Captures everything by value, since it runs long after this destructor returns and may be
    // copied into SessionRefusals.
    auto take = [held, path, refusalSeconds = refusalSeconds_, refusalText = refusalText_,
                 refusalTextFor = std::move(refusalTextFor_), doneToast = doneToast_,
                 doneSeconds = doneSeconds_, doneAnyway = std::move(doneEvenIfGone_),
                 done = std::move(done), refused = std::move(refused),
                 answered = std::move(answered)](const QJsonObject& answer) {
        if (held) held->remove();
        const bool accepted = Envelope::succeeded(answer);
        if (!accepted)
            qCInfo(lcNet).noquote()
                << "request refused:" << path << "- code" << Envelope::code(answer);
        // `answered` replaces done, refused and both toasts, yet doneEvenIfGone still runs first
        // on an accepted answer.
        if (answered) {
            if (accepted && doneAnyway) doneAnyway(answer);
            answered(answer);
            return;
        }
        if (accepted) {
            if (!doneToast.isEmpty()) HUDTool::showErrorOnTheWindow(doneToast, doneSeconds);
            if (doneAnyway) doneAnyway(answer);
            if (done) done(answer);
            return;
        }
        // refusalTextFor wins. Otherwise an empty refusalText falls back to the answer's message,
        // and a set refusalText is shown as given.
        const QString shown = refusalTextFor          ? refusalTextFor(answer)
                              : refusalText.isEmpty() ? Envelope::message(answer)
                                                      : refusalText;
        HUDTool::showErrorOnTheWindow(shown, refusalSeconds);
        if (refused) refused(answer);
    };
    // Sends the request with `success` for its answer; a request made for the sender sends
    // nothing once the sender is gone.
    const auto send = [owner = QPointer<QObject>(life), detached = detached_, host = host_,
                       method = path_, body = body_, overlay = overlay_,
                       fail = std::move(fail)](VTNetworkingTool::Success success) {
        auto* tool = VTNetworkingTool::sharedInstance();
        // The non-detached call gets the owner as a QPointer's data, which is null once that life
        // object has been destroyed.
        if (detached)
            tool->postWithHost(host, method, body, overlay, std::move(success), fail);
        else
            tool->postWithHost(owner.data(), host, method, body, overlay, std::move(success), fail);
    };
    // A refusal for want of a session waits for the sign-in it starts, and the request goes
    // once more when that is accepted. Its overlay stays up while it waits, and ends once the
    // request has gone again, has taken its refusal or was dropped.
    send([send, take, path, overlay = overlay_, signsIn = signsIn_](const QJsonObject& answer) {
        // A sign-in request, or any other refusal, skips this and goes straight to `take`.
        if (!signsIn && Envelope::refusedForNoSession(answer)) {
            // Shared by both kept blocks, so the overlay hold ends when SessionRefusals has run or
            // dropped them and the last copy goes.
            auto busy = std::make_shared<KeptOverlay>();
            // The resend passes `take` itself as the answer handler, not this wrapper, so a second
            // refusal for want of a session is taken as it came instead of waiting again.
            if (SessionRefusals::shared()->keep([send, take, busy] { send(take); },
                                                [take, answer, busy] { take(answer); })) {
                // Holds the overlay only when the request asked for one and the refusal was
                // actually kept.
                if (overlay) busy->keepUp();
                qCInfo(lcNet).noquote() << "request refused for want of a session:" << path
                                        << "- waits for the sign-in";
                return;
            }
        }
        take(answer);
    });
}
