/*
 * Drives the chat room's voice, picture and survey rows, and the edit menu laid over them, through
 * the UI fixture. Each test opens the room, sends or pushes messages through the `chat` service
 * double, and waits with ui::waitUntil until the rows exist before it checks geometry, menus, the
 * audio route, the viewer, or the frames the service received. The helpers on the fixture class
 * find typed rows in screen order, long-press a widget until a menu shows, drag the table until a
 * row is fully visible, count lit stars, and write a small MP3 file before a voice message is
 * sent. Survey tests load the options first, then push an invitation, and check which option each
 * star picks and what "提交" sends.
 */
#include <QFile>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "ChatRoomFixture.h"
#include "chat/cells/KFBubbleImageView.h"
#include "chat/cells/KFChatRoomImageCell.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "chat/cells/KFChatRoomTextCell.h"
#include "chat/cells/KFChatRoomVoiceCell.h"
#include "chat/cells/ShowPicViewController.h"
#include "chat/voice/KFAudioManager.h"
#include "chat/voice/PVVoiceTransform.h"
#include "platform/AudioSession.h"
#include "platform/Home.h"
#include "platform/ImageView.h"
#include "platform/MediaEngine.h"
#include "platform/MenuController.h"
#include "platform/RotatingImageView.h"
#include "platform/StretchableImageView.h"
#include "platform/WaveHeader.h"
#include "support/TestImages.h"
#include "support/TestSounds.h"

// Fixture that adds row lookups and gestures to ChatRoomFixture; the room, service double, backend
// and navigation it uses come from that base.
class ChatMediaCellsTest : public ChatRoomFixture {
protected:
    // Gathers the visible rows of one cell type; qobject_cast returns null for rows of any other
    // type, so only Cell rows are kept.
    template <class Cell>
    QList<Cell*> cells() const {
        QList<Cell*> found;
        for (TableCell* cell : room->chatTableView()->visibleCells())
            if (auto* typed = qobject_cast<Cell*>(cell)) found.append(typed);
        // Sorting by y puts index 0 at the top of the screen. Tests rely on this order, e.g. the
        // own voice message, sent first, is voices[0] and the received one voices[1].
        std::sort(found.begin(), found.end(), [](Cell* a, Cell* b) { return a->y() < b->y(); });
        return found;
    }
    // Long press: the button stays down until a menu is visible, and is released only after that,
    // so the press is held long enough to open the menu.
    void holdOn(QWidget* view) {
        QTest::mousePress(view, Qt::LeftButton, {}, view->rect().center());
        ASSERT_TRUE(ui::waitUntil([] { return MenuController::visibleMenu() != nullptr; }));
        QTest::mouseRelease(view, Qt::LeftButton, {}, view->rect().center());
    }
    // The row of the survey invitation at `row`, when it is on screen.
    KFChatRoomInvestigateCell* invitationAt(int row) const {
        // qobject_cast also yields null when the row at `row` is not a survey row.
        return qobject_cast<KFChatRoomInvestigateCell*>(
            room->chatTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
    }
    // Drags the list a finger's length at a time until the row lies wholly on screen.
    void scrollToRow(int row) {
        // Each drag moves at most 280 px, so a distant row takes several drags; after 10 drags the
        // test fails.
        TableView* table = room->chatTableView();
        const int height = table->viewport()->height();
        for (int drags = 0; drags < 10; ++drags) {
            // Measuring only after deceleration stops keeps the row's position from changing
            // between the check and the next drag.
            ASSERT_TRUE(ui::waitUntil([&] { return !table->isDecelerating(); }));
            // Row rectangle in viewport coordinates: content rect shifted up by the current scroll
            // offset.
            const QRectF rect = table->rectForRowAtIndexPath(IndexPath::indexPathForRow(row, 0))
                                    .translated(0, -table->contentOffset().y());
            if (rect.top() >= 0 && rect.bottom() <= height) return;
            // Example with a viewport height of 600: a row whose top is at -450 gives by =
            // min(460, 280) = 280, a downward drag that scrolls toward earlier rows; a row whose
            // bottom is at 900 gives by = -min(310, 280) = -280. The extra 10 px leaves a margin
            // past the edge.
            const int by = rect.top() < 0 ? std::min(int(-rect.top()) + 10, 280)
                                          : -std::min(int(rect.bottom()) - height + 10, 280);
            // The drag starts near the edge it moves away from (y 20 for a downward drag,
            // height-20 for an upward one), so the full 280 px fits inside the viewport.
            const QPoint from(180, by > 0 ? 20 : height - 20);
            ui::drag(table->viewport(), from, from + QPoint(0, by), 12);
        }
        FAIL() << "row " << row << " never came on screen";
    }
    // The stars lit on a survey row.
    static int litStars(KFChatRoomInvestigateCell* row) {
        int lit = 0;
        // A star counts only when it is both shown and checked; the bool adds as 0 or 1.
        for (int n = 1; n <= 5; ++n) lit += ui::isShown(row->star(n)) && row->star(n)->isChecked();
        return lit;
    }
    // A sent voice message whose MP3 lies in Documents.
    void sendVoice(const QString& name, const QString& seconds) {
        // The file sits in Documents under `name`, the path the voice row plays from (see the path
        // checked in the playback test).
        QFile mp3(Home::documents() + "/" + name);
        ASSERT_TRUE(mp3.open(QIODevice::WriteOnly));
        // Content is the three bytes "ID3" followed by 200 zero bytes.
        mp3.write(QByteArray("ID3") + QByteArray(200, '\0'));
        mp3.close();
        // The duration is passed as a string, e.g. "5", which the row shows as "5''".
        ChatKit::sharedInstance()->sendVoice(name, seconds, {}, {});
    }
};

namespace {

// Checks layout and playback of one own and one received voice row, and the audio route switch in
// the icon's menu.
TEST_F(ChatMediaCellsTest, VoiceMessagesShowTheirLengthBesideTheBubbleAndPlayOnTap) {
    // Created before the room opens, so every playback started by a tap is recorded in
    // startedPaths and stops.
    PlaybackDouble output;
    openRoom();
    sendVoice("own.mp3", "5");
    chat->pushMessage({{"kind", "voice"}, {"text", "in.mp3"}, {"voiceLength", "7"}});
    // Waiting for the own row to be kSent matters: while it is still sending, the length label is
    // hidden (see the next test).
    ASSERT_TRUE(ui::waitUntil([&] {
        const auto shown = cells<KFChatRoomVoiceCell>();
        return shown.size() == 2 && shown[0]->message().sendStatus == ChatSendStatus::kSent;
    }));
    const auto voices = cells<KFChatRoomVoiceCell>();
    KFChatRoomVoiceCell* own = voices[0];
    KFChatRoomVoiceCell* received = voices[1];

    const QRect ownBubble = own->chatBackgroudImage()->geometry();
    EXPECT_EQ(ownBubble.size(), QSize(125, 40));
    // QRect::right() is the last pixel inside, so right()+1 is the edge just past the bubble; the
    // own bubble ends 10 px left of the avatar.
    EXPECT_EQ(ownBubble.right() + 1, own->iconImage()->x() - 10);
    EXPECT_EQ(own->secondsLabel()->text(), "5''");
    EXPECT_TRUE(own->secondsLabel()->isVisible());
    // On own messages the length label is right-aligned and ends exactly at the bubble's left
    // edge; on received ones it starts 4 px past the bubble's right edge.
    EXPECT_EQ(own->secondsLabel()->geometry().right() + 1, ownBubble.x());
    EXPECT_TRUE(own->secondsLabel()->alignment() & Qt::AlignRight);
    EXPECT_FALSE(own->sendStatus()->isVisible());

    const QRect inBubble = received->chatBackgroudImage()->geometry();
    EXPECT_EQ(inBubble.size(), QSize(125, 50));
    EXPECT_EQ(received->secondsLabel()->text(), "7''");
    EXPECT_EQ(received->secondsLabel()->x(), inBubble.right() + 1 + 4);
    EXPECT_TRUE(received->secondsLabel()->alignment() & Qt::AlignLeft);

    ui::tap(own->chatBackgroudImage());
    ASSERT_EQ(output.startedPaths, QStringList{Home::documents() + "/own.mp3"});
    // A second tap on the same message restarts it: one stop, then a second start.
    ui::tap(own->chatBackgroudImage());
    EXPECT_EQ(output.startedPaths.size(), 2);
    EXPECT_EQ(output.stops, 1);

    // Receiver and loudspeaker from the menu of the voice icon.
    EXPECT_EQ(AudioSession::sharedInstance().outputRoute(), AudioSession::Route::Receiver);
    // The voice icon's menu lists "听筒", "扬声器" and "删除"; item 1 switches output to the speaker and
    // item 0 back to the receiver.
    holdOn(own->voicePlayImageView());
    EXPECT_EQ(MenuController::visibleMenu()->titles(), QStringList({"听筒", "扬声器", "删除"}));
    MenuController::visibleMenu()->tapItem(1);
    EXPECT_EQ(AudioSession::sharedInstance().outputRoute(), AudioSession::Route::Speaker);
    holdOn(own->voicePlayImageView());
    MenuController::visibleMenu()->tapItem(0);
    EXPECT_EQ(AudioSession::sharedInstance().outputRoute(), AudioSession::Route::Receiver);
}

// While a voice message is still being sent, its length label is hidden and the send status icon
// sits beside the bubble.
TEST_F(ChatMediaCellsTest, AVoiceMessageBeingSentShowsNoLength) {
    // NoAnswer keeps the service from answering, so the message stays in the sending state for the
    // whole test.
    chat->setFault(backend::ChatService::Fault::NoAnswer);
    openRoom();
    sendVoice("slow.mp3", "3");
    ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomVoiceCell>().size() == 1; }));
    KFChatRoomVoiceCell* cell = cells<KFChatRoomVoiceCell>()[0];
    EXPECT_FALSE(cell->secondsLabel()->isVisible());
    const QRect bubble = cell->chatBackgroudImage()->geometry();
    // 20x20 icon, 25 px left of the bubble, with its bottom 5 px above the bubble's bottom; for a
    // bubble at (100, 10, 125x40) it is (75, 25, 20x20).
    EXPECT_EQ(cell->sendStatus()->geometry(),
              QRect(bubble.x() - 25, bubble.y() + bubble.height() - 25, 20, 20));
}

// Checks the geometry of own and received picture rows, the thumbnail request, the picture viewer,
// and the received picture's menu.
TEST_F(ChatMediaCellsTest, PicturesShowCutToTheBubbleAndOpenInTheViewer) {
    // The backend serves a blue PNG for the received picture's address.
    backend->route("/pics/in.png",
                   [](const backend::Request&) { return testImages::pngResponse(Qt::blue); });
    openRoom();
    QImage own(60, 40, QImage::Format_RGB32);
    own.fill(Qt::red);
    // The own picture is sent before the other one arrives, so no later reload moves rows.
    auto sent = std::make_shared<std::atomic<bool>>(false);
    // The flag is held in a shared_ptr captured by value, so the callback still has valid storage
    // if it runs after this scope ends.
    ChatKit::sharedInstance()->sendImage(own, [sent] { *sent = true; }, {});
    ASSERT_TRUE(ui::waitUntil([&] { return sent->load(); }));
    const QString address = backend->baseUrl() + "pics/in.png";
    chat->pushMessage({{"kind", "image"}, {"text", address}});
    ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomImageCell>().size() == 2; }));
    KFChatRoomImageCell* mine = cells<KFChatRoomImageCell>()[0];
    KFChatRoomImageCell* theirs = cells<KFChatRoomImageCell>()[1];
    // direction "0" marks the own message; the received one must differ.
    ASSERT_EQ(mine->message().direction, "0");
    ASSERT_NE(theirs->message().direction, "0");
    const QString ownName = mine->message().text;

    // The own picture shows at 120x140 whatever its source size (60x40 here), 5 px left of the
    // avatar and top-aligned with it.
    EXPECT_EQ(mine->imageView()->size(), QSize(120, 140));
    EXPECT_EQ(mine->imageView()->geometry().right() + 1, mine->iconImage()->x() - 5);
    EXPECT_EQ(mine->imageView()->y(), mine->iconImage()->y());
    // The pixmap loads asynchronously, hence the wait before its bubble is checked.
    ASSERT_TRUE(ui::waitUntil([&] { return !mine->imageView()->pixmap().isNull(); }));
    EXPECT_FALSE(mine->imageView()->bubble().isNull());
    // A received picture sits 5 px right of its avatar and 5 px higher than its top.
    EXPECT_EQ(theirs->imageView()->x(), theirs->iconImage()->geometry().right() + 1 + 5);
    EXPECT_EQ(theirs->imageView()->y(), theirs->iconImage()->y() - 5);
    ASSERT_TRUE(ui::waitUntil([&] { return !backend->requests("/pics/in.png").isEmpty(); }));
    // The list loads the thumbnail: the query of the first request, with a leading "?", equals
    // kThumbnailSuffix.
    EXPECT_EQ("?" + backend->requests("/pics/in.png").first().query.toString(),
              KFChatRoomImageCell::kThumbnailSuffix);

    ui::tap(mine->imageView());
    ViewController* root = window->rootViewController();
    ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() != nullptr; }));
    auto* viewer = qobject_cast<ShowPicViewController*>(root->presentedViewController());
    ASSERT_NE(viewer, nullptr);
    // The viewer gets the own message's text as picName and "0" as picType.
    EXPECT_EQ(viewer->picName(), ownName);
    EXPECT_EQ(viewer->picType(), "0");
    EXPECT_FALSE(viewer->image().isNull());
    // tapAction dismisses the viewer; the wait checks that nothing stays presented.
    viewer->tapAction();
    ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));

    holdOn(theirs->imageView());
    // A received picture's menu offers only "删除"; hide() closes it so it does not outlive the
    // test.
    EXPECT_EQ(MenuController::visibleMenu()->titles(), QStringList({"删除"}));
    MenuController::hide();
}

// With five options, star n picks option 6-n: three stars lit shows "选项3", star 5 gives "选项1",
// star 2 gives "选项4".
TEST_F(ChatMediaCellsTest, SurveySubmitsTheChosenOptionAndOnlyThenGoes) {
    QJsonArray options;
    for (int i = 1; i <= 5; ++i)
        options.append(
            QJsonObject{{"name", QString("选项%1").arg(i)}, {"value", QString::number(i)}});
    // The options must be in the room (investigateArray filled) before the invitation is pushed,
    // so the row shows stars from the start.
    chat->setSurveyOptions(options);
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return room->investigateArray().size() == 5; }));
    chat->pushMessage({{"kind", "investigate"}, {"text", ""}});
    ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomInvestigateCell>().size() == 1; }));
    KFChatRoomInvestigateCell* survey = cells<KFChatRoomInvestigateCell>()[0];
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(survey->star(n)->isVisible()) << n;
    // Three stars lit at first, with the option they stand for.
    EXPECT_EQ(survey->investigateLabel()->text(), "选项3");
    ui::tap(survey->star(5));
    EXPECT_EQ(survey->investigateLabel()->text(), "选项1");
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(survey->star(n)->isChecked()) << n;
    ui::tap(survey->star(2));
    EXPECT_EQ(survey->investigateLabel()->text(), "选项4");
    // Tapping a lower star unlights the stars above it: after star 2, star 3 is unchecked.
    EXPECT_FALSE(survey->star(3)->isChecked());

    ui::tap(survey->submitButton());
    // Submitting sends exactly one "survey" frame with the chosen option's name and value, and
    // then the invitation row goes away.
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("survey") == 1; }));
    EXPECT_EQ(chat->frames("survey")[0].value("name").toString(), "选项4");
    EXPECT_EQ(chat->frames("survey")[0].value("value").toString(), "4");
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 0; }));
}

// Only stars that choose an option show: with the service's four options, four stars.
TEST_F(ChatMediaCellsTest, EveryShownStarChoosesAnOption) {
    struct Case {
        int options;
        QString shownAtFirst;  // empty: nothing chosen, "提交" waits for a star
        int star;
        QString chosen;
    } cases[] = {{4, "满意", 4, "非常满意"}, {2, "", 1, "满意"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        QJsonArray options{QJsonObject{{"name", "非常满意"}, {"value", "5"}},
                           QJsonObject{{"name", "满意"}, {"value", "4"}},
                           QJsonObject{{"name", "一般"}, {"value", "3"}},
                           QJsonObject{{"name", "不满意"}, {"value", "1"}}};
        while (options.size() > c.options) options.removeLast();
        chat->setSurveyOptions(options);
        openRoom();
        ASSERT_TRUE(ui::waitUntil([&] { return room->investigateArray().size() == c.options; }));
        chat->pushMessage({{"kind", "investigate"}, {"text", ""}});
        ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomInvestigateCell>().size() == 1; }));
        KFChatRoomInvestigateCell* survey = cells<KFChatRoomInvestigateCell>()[0];
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(ui::isShown(survey->star(n)), n <= c.options) << n;
            EXPECT_EQ(survey->star(n)->isChecked(), !c.shownAtFirst.isEmpty() && n <= 3) << n;
        }
        EXPECT_EQ(survey->investigateLabel()->text(), c.shownAtFirst);
        EXPECT_EQ(survey->submitButton()->isEnabled(), !c.shownAtFirst.isEmpty());
        ui::tap(survey->star(c.star));
        EXPECT_EQ(survey->investigateLabel()->text(), c.chosen);
        ASSERT_TRUE(survey->submitButton()->isEnabled());
        // Frames accumulate across cases, so the count is compared against its value before this
        // submit.
        const int before = chat->count("survey");
        ui::tap(survey->submitButton());
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("survey") == before + 1; }));
        EXPECT_EQ(chat->frames("survey").last().value("name").toString(), c.chosen);
        ASSERT_TRUE(ui::waitUntil([&] { return rows() == 0; }));
        // Closing the room and waiting until it is destroyed makes the next openRoom build a fresh
        // room with the next options.
        nav->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    }
}

// With no options there is nothing to rate: no star shows and "提交" dismisses the
// invitation without a rating.
TEST_F(ChatMediaCellsTest, ASurveyWithoutOptionsShowsNoStarAndIsDismissed) {
    // Empty options array.
    chat->setSurveyOptions(QJsonArray());
    openRoom();
    chat->pushMessage({{"kind", "investigate"}, {"text", ""}});
    ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomInvestigateCell>().size() == 1; }));
    KFChatRoomInvestigateCell* survey = cells<KFChatRoomInvestigateCell>()[0];
    // Enabling waits on the empty options reply; until then the row does not know there is nothing
    // to rate.
    ASSERT_TRUE(ui::waitUntil([&] { return survey->submitButton()->isEnabled(); }));
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(ui::isShown(survey->star(n))) << n;
    EXPECT_EQ(survey->investigateLabel()->text(), "");
    ui::tap(survey->submitButton());
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 0; }));
    // The row goes away without any "survey" frame.
    EXPECT_EQ(chat->count("survey"), 0);
}

// An invitation already in the store shows as soon as the room opens, before the room has
// the survey's options: it waits for them ("提交" cannot dismiss it unrated meanwhile), then
// shows their stars and is rated.
TEST_F(ChatMediaCellsTest, AnInvitationShownBeforeTheOptionsCameIsRatedOnceTheyCome) {
    // Answer: the options reply is held back. AfterReconnect: the connection is dropped, so the
    // options come only once the room reconnects.
    enum class Late { Answer, AfterReconnect };
    for (Late late : {Late::Answer, Late::AfterReconnect}) {
        SCOPED_TRACE(int(late));
        // Pushed before the room opens; the wait checks that the invitation is already in the
        // store.
        chat->pushMessage({{"kind", "investigate"}, {"text", ""}});
        ASSERT_TRUE(ui::waitUntil([&] {
            const QList<ChatMessage> newest = ChatKit::sharedInstance()->newestMessages(1);
            return !newest.isEmpty() && newest.first().kind == "investigate";
        }));
        // Created before the drop, so the disconnect notification is counted.
        NotificationRecorder recorder({ChatKit::kDisconnected});
        if (late == Late::Answer) {
            chat->holdAnswers("surveyOptions");
        } else {
            chat->dropConnections();
            ASSERT_TRUE(ui::waitUntil([&] { return recorder.count(ChatKit::kDisconnected) == 1; }));
        }
        openRoom();
        // Looks the row up again each time, since a reload may give a different row object;
        // value(0) is null when there is none.
        auto survey = [&] { return cells<KFChatRoomInvestigateCell>().value(0); };
        ASSERT_TRUE(ui::waitUntil([&] { return survey() != nullptr; }));
        for (int n = 1; n <= 5; ++n) EXPECT_FALSE(ui::isShown(survey()->star(n))) << n;
        EXPECT_FALSE(survey()->submitButton()->isEnabled());
        // While options are missing, tapping the disabled "提交" leaves the row in place.
        ui::tap(survey()->submitButton());
        EXPECT_EQ(rows(), 1);

        if (late == Late::Answer) chat->releaseHeld();
        // The service's four options: four stars, three lit.
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(survey()->star(4)); }, 10000));
        EXPECT_FALSE(ui::isShown(survey()->star(5)));
        EXPECT_EQ(survey()->investigateLabel()->text(), "满意");
        ui::tap(survey()->star(4));
        EXPECT_EQ(survey()->investigateLabel()->text(), "非常满意");
        ASSERT_TRUE(survey()->submitButton()->isEnabled());
        const int before = chat->count("survey");
        ui::tap(survey()->submitButton());
        ASSERT_TRUE(ui::waitUntil([&] { return rows() == 0; }));
        // The row goes as the rating goes out; the service counts it once it has read it.
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("survey") == before + 1; }));
        EXPECT_EQ(chat->frames("survey").last().value("value").toString(), "5");
        nav->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    }
}

// Two unrated invitations in one room, one left from an earlier visit, so far apart that one
// survey row at a time is on screen: the row serves whichever invitation the user scrolls
// to, and each invitation shows the stars chosen on it and submits them.
TEST_F(ChatMediaCellsTest, EachInvitationShowsAndSubmitsItsOwnRating) {
    // The agent ends the conversation; the user turns the service's prompt down.
    const auto endAndDecline = [&] {
        ASSERT_TRUE(ui::waitUntil([&] { return room->investigateArray().size() == 4; }));
        chat->endSession();
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
        ui::tapOnWindow(ui::findByText(shownAlert(), "取消"));
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() == nullptr; }));
    };
    openRoom();
    endAndDecline();
    // The first visit leaves one unrated invitation, which the second visit shows as row 0.
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 1; }));
    nav->popViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));

    // The next visit: a conversation with the agent, which the agent ends.
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 1; }));
    // Answers of a few lines each, taller together than the screen.
    for (int i = 1; i <= 7; ++i)
        chat->agentSay(QString("回复%1：").arg(i) +
                       QString("您好，请问还有什么可以帮您？").repeated(4));
    // One invitation plus seven replies; the replies are tall enough that rows 0 and 8 do not fit
    // on screen together.
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 8; }));
    endAndDecline();
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 9; }));
    // The earlier invitation is row 0 and the later one row 8.
    const int earlier = 0;
    const int later = 8;
    ASSERT_TRUE(ui::waitUntil([&] { return invitationAt(later) != nullptr; }));
    // The later row is visible after it arrives while the earlier one is not, which makes the
    // table reuse a single survey cell for both.
    ASSERT_EQ(invitationAt(earlier), nullptr) << "both invitations on screen at once";

    struct Step {
        int row;
        // What the row shows when scrolled to, and the star then tapped on it.
        const char* shown;
        int lit;
        int star;
        const char* chosen;
    };
    // Each invitation shows its own default (three stars, "满意") the first time, then the choice
    // made on it: 4 stars for the later, star 1 = "不满意" for the earlier. A step with star 0 only
    // checks.
    const Step steps[] = {{later, "满意", 3, 4, "非常满意"},
                          {earlier, "满意", 3, 1, "不满意"},
                          {later, "非常满意", 4, 0, ""},
                          {earlier, "不满意", 1, 0, ""}};
    KFChatRoomInvestigateCell* reused = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        scrollToRow(step.row);
        ASSERT_TRUE(ui::waitUntil([&] { return invitationAt(step.row) != nullptr; }));
        KFChatRoomInvestigateCell* row = invitationAt(step.row);
        // The first survey cell seen; every step asserts the same object, so the rating must be
        // kept per invitation and not in the cell.
        if (!reused) reused = row;
        ASSERT_EQ(row, reused) << "one survey row serves both invitations";
        EXPECT_EQ(row->investigateLabel()->text().toStdString(), step.shown);
        EXPECT_EQ(litStars(row), step.lit);
        if (step.star == 0) continue;
        ui::tapOnWindow(row->star(step.star));
        EXPECT_EQ(row->investigateLabel()->text().toStdString(), step.chosen);
    }

    // "提交" on each sends the rating chosen on it, the later invitation's first.
    const struct {
        int row;
        const char* name;
        const char* value;
    } submits[] = {{later, "非常满意", "5"}, {earlier, "不满意", "1"}};
    for (const auto& submit : submits) {
        SCOPED_TRACE(submit.name);
        scrollToRow(submit.row);
        ASSERT_TRUE(ui::waitUntil([&] { return invitationAt(submit.row) != nullptr; }));
        const int before = chat->count("survey");
        const int shown = rows();
        ui::tapOnWindow(invitationAt(submit.row)->submitButton());
        ASSERT_TRUE(ui::waitUntil([&] { return chat->count("survey") == before + 1; }));
        EXPECT_EQ(chat->frames("survey").last().value("name").toString().toStdString(),
                  submit.name);
        EXPECT_EQ(chat->frames("survey").last().value("value").toString().toStdString(),
                  submit.value);
        ASSERT_TRUE(ui::waitUntil([&] { return rows() == shown - 1; }));
    }
    // Only the seven replies remain.
    EXPECT_EQ(rows(), 7);
}

// The survey box is white behind its notice, its rating line and its stars, whatever
// ground the room gives its rows.
TEST_F(ChatMediaCellsTest, TheSurveyBoxIsWhiteBehindItsTexts) {
    openRoom();
    ASSERT_TRUE(ui::waitUntil([&] { return room->investigateArray().size() == 4; }));
    chat->pushMessage({{"kind", "investigate"}, {"text", ""}});
    ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomInvestigateCell>().size() == 1; }));
    KFChatRoomInvestigateCell* survey = cells<KFChatRoomInvestigateCell>()[0];
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(survey->star(4)); }));
    const QImage box = survey->backgrounView()->grab().toImage();
    // grab() gives an image in device pixels, so widget points are scaled by its devicePixelRatio.
    const qreal scale = box.devicePixelRatio();
    // geometry() is relative to each child's parent; the points are read on the grab of
    // backgrounView.
    const QRect notice = survey->warnLabel()->geometry();
    const QRect rating = survey->investigateLabel()->geometry();
    const QRect star = survey->star(1)->geometry();
    const struct {
        const char* where;
        QPoint at;
    } spots[] = {{"notice's corner", notice.bottomRight() - QPoint(2, 2)},
                 {"rating line's end", QPoint(rating.right() - 3, rating.center().y())},
                 {"star's corner", star.topLeft() + QPoint(1, 1)}};
    for (const auto& spot : spots)
        EXPECT_EQ(QColor(box.pixel(spot.at * scale)).name(), "#ffffff") << spot.where;
}

// Without a test double the sound goes through the media engine, loaded by the first tap.
TEST_F(ChatMediaCellsTest, TappingAVoiceMessageLoadsTheMediaEngineWhichPlaysIt) {
    // Half a second of a tone recorded as the recorder writes it, then encoded to MP3.
    QByteArray frames(4000 * 4, '\0');
    // 4000 frames of two 16-bit channels make 16000 bytes and 8000 samples; at 8000 frames per
    // second that is 0.5 s.
    auto* samples = reinterpret_cast<qint16*>(frames.data());
    for (int i = 0; i < 4000 * 2; ++i)
        samples[i] = qint16(16000 * std::sin(2 * M_PI * 440 * (i / 2) / 8000.0));
    QFile recording(Home::documents() + "/tone");
    ASSERT_TRUE(recording.open(QIODevice::WriteOnly));
    recording.write(WaveHeader::recordingHeader(8000, 2, 16, frames.size(), 4096));
    recording.write(frames);
    recording.close();
    // The conversion writes "tone.mp3" next to the recording and returns its path.
    ASSERT_EQ(PVVoiceTransform::stransformToMp3ByUrlWithUrl(recording.fileName()),
              Home::documents() + "/tone.mp3");
    openRoom();
    ChatKit::sharedInstance()->sendVoice("tone.mp3", "1", {}, {});
    ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomVoiceCell>().size() == 1; }));
    // The engine is not loaded by showing the row; the first tap loads it.
    EXPECT_FALSE(MediaEngine::isLoaded());

    ui::tap(cells<KFChatRoomVoiceCell>()[0]->chatBackgroudImage());
    AudioPlayer* player = KFAudioManager::sharedInstance().player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->path(), Home::documents() + "/tone.mp3");
    EXPECT_TRUE(MediaEngine::isLoaded());
    // It plays to its end, or ends at once where the machine has no audio output.
    EXPECT_TRUE(ui::waitUntil([&] { return !player->isPlaying(); }, 10000));
    // The engine tells the MP3 file's length.
    ASSERT_TRUE(ui::waitUntil([&] { return player->duration() > 0; }));
    // The duration comes from the MP3 file; 0.5 s with 0.15 s tolerance.
    EXPECT_NEAR(player->duration(), 0.5, 0.15);
}

TEST_F(ChatMediaCellsTest, WithoutTheMediaEngineAVoiceMessagePlaysNothing) {
    // The real library path is saved and put back at the end, since the setting outlives the test.
    const QString library = MediaEngine::libraryPath();
    // A path under a directory that does not exist, so loading fails.
    MediaEngine::setLibraryPathForTesting(Home::documents() + "/missing/libvantiro_media.so");
    openRoom();
    sendVoice("own.mp3", "5");
    ASSERT_TRUE(ui::waitUntil([&] { return cells<KFChatRoomVoiceCell>().size() == 1; }));
    // Both taps leave no player: a failed load does not lead to playback on a later tap.
    for (int tap = 0; tap < 2; ++tap) {
        ui::tap(cells<KFChatRoomVoiceCell>()[0]->chatBackgroudImage());
        EXPECT_EQ(KFAudioManager::sharedInstance().player(), nullptr);
    }
    EXPECT_FALSE(MediaEngine::isLoaded());
    // The error text includes the "missing" part of the path.
    EXPECT_TRUE(MediaEngine::errorString().contains("missing"));
    // The room goes on: its messages are still there.
    EXPECT_EQ(cells<KFChatRoomVoiceCell>().size(), 1);
    MediaEngine::setLibraryPathForTesting(library);
}
}  // namespace

// The edit menu lies over the window: when the room closes under it (the agent went offline
// and the user chose "退出"), its items touch no row that went with the room.
TEST_F(ChatMediaCellsTest, AMenuLeftOverAClosedRoomDoesNothing) {
    // For image, voice and text rows, opens the menu on the row, closes the room under it, then
    // taps "删除" on the leftover menu.
    struct Case {
        QString kind;
        std::function<QWidget*(KFChatRoomBaseCell*)> held;
    };
    const QList<Case> cases = {
        {"image",
         [](KFChatRoomBaseCell* c) -> QWidget* {
             return qobject_cast<KFChatRoomImageCell*>(c)->imageView();
         }},
        {"voice",
         [](KFChatRoomBaseCell* c) -> QWidget* {
             return qobject_cast<KFChatRoomVoiceCell*>(c)->voicePlayImageView();
         }},
        {"text",
         [](KFChatRoomBaseCell* c) -> QWidget* {
             return qobject_cast<KFChatRoomTextCell*>(c)->textLabel();
         }},
    };
    // The "退出" of the previous case signs out, so every case after the first signs in again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        if (c.kind != cases.first().kind) {
            ASSERT_TRUE(signIn());
        }
        openRoom("1002");
        chat->pushMessage({{"kind", c.kind}, {"text", "held"}});
        KFChatRoomBaseCell* cell = nullptr;
        // cells() sorts by y, so last() is the lowest row, the newest message; the wait ends once
        // it is of this case's kind.
        ASSERT_TRUE(ui::waitUntil([&] {
            const QList<KFChatRoomBaseCell*> shown = cells<KFChatRoomBaseCell>();
            cell = shown.isEmpty() ? nullptr : shown.last();
            return cell && cell->message().kind == c.kind;
        }));
        holdOn(c.held(cell));
        // QPointer turns null if the menu is destroyed, so the later check tells a destroyed menu
        // from a shown one.
        QPointer<MenuController> menu = MenuController::visibleMenu();

        // The offline state brings an alert; "退出" closes the room and signs out.
        chat->pushState("CustomOffline");
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
        ui::tap(ui::findByText(shownAlert(), "退出"));
        ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
        ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
        ASSERT_TRUE(menu && menu->isVisible());

        // The tap closes the menu, and no confirmation alert appears, since the row it was opened
        // on is gone.
        ui::tap(ui::findByText(menu, "删除"));
        EXPECT_FALSE(MenuController::visibleMenu());
        EXPECT_EQ(shownAlert(), nullptr) << "no row asks to be deleted";
    }
}
