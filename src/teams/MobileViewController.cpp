/*
 * Runs the invitation screen. viewDidLoad asks for address-book access, then readContacts reads
 * and files the book on a single worker thread. getPhoneStrAtRow and checkPhoneStr then walk the
 * sections one request at a time, appending each answer's results to checkResults_ before the next
 * section is asked. After the last answer, or at once when no section is left, setupUI builds the
 * table, whose data-source callbacks read keys_, contactsDic_ and checkResults_. A tap on a row's
 * state reaches invitePhone, which fills the message template and opens the text composer. One
 * progress overlay, held in progress_, spans the whole chain.
 */
#include "teams/MobileViewController.h"

#include <QJsonArray>
#include <QThreadPool>

#include "platform/AlertController.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/RunOnWorker.h"
#include "platform/Screen.h"
#include "platform/WorkerThreads.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/HUDView.h"
#include "services/Look.h"
#include "services/ProgressHUD.h"
#include "services/RegularTool.h"
#include "shell/CustomNaviBar.h"
#include "teams/PeopleCell.h"
#include "teams/TeamIds.h"

namespace {
// The same identifier registers PeopleCell in setupUI and dequeues it in cellForRowAtIndexPath;
// the two must match.
const QString kPeopleCellIdentifier = QStringLiteral("PeopleCell");
constexpr int kContactLetterHeight = 30;

// The book is read and filed on a thread of its own, one read after another: a read never
// waits behind the pictures of the shared pool, and a screen opened again gets its book after
// the read of the one before has ended.
QThreadPool* bookReader() {
    // A function-local static, created on first use and shared by every instance of this screen.
    static QThreadPool* const thread = newSingleThread();
    return thread;
}
}  // namespace

void MobileViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    customNavBar()->titleLabel()->setText(QStringLiteral("邀请成员"));
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    // Results from an earlier load are dropped so the row lookup sees only this reading's answers.
    checkResults_.clear();
    checkAddressBookAuthorizationStatus();
}

void MobileViewController::checkAddressBookAuthorizationStatus() {
    AddressBook::requestAccess(this, boundTo(this, [this](bool granted, bool failed) {
                                   // When the request itself failed, nothing is shown: neither the
                                   // list nor the denied notice.
                                   if (failed) return;
                                   if (granted)
                                       readContacts();
                                   else
                                       showDenied();
                               }));
}

void MobileViewController::showDenied() {
    auto* label = new Label(QStringLiteral("请在设置中允许访问通讯录"), view());
    label->setObjectName("deniedLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::systemFont(look::kRowFontSize));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kCaptionText));
    label->setGeometry(0, look::kNavigationBarHeight + 20, Screen::width(), 24);
    label->show();
    deniedLabel_ = label;
}

void MobileViewController::readContacts() {
    // readSections is static and touches no member; the finishing lambda installs its result and
    // starts the chain at section 0.
    runOnWorker(this, bookReader(), &MobileViewController::readSections, [this](Sections sections) {
        contactsDic_ = std::move(sections.contactsDic);
        keys_ = std::move(sections.keys);
        peopleCount_ = sections.peopleCount;
        // The count restarts at zero so the progress text counts up from 0 of the new total.
        completeCount_ = 0;
        // A record a number, as a rule: the list grows once, not as the answers come.
        checkResults_.reserve(peopleCount_);
        getPhoneStrAtRow(0);
    });
}

MobileViewController::Sections MobileViewController::readSections() {
    const ContactManager contactManager(AddressBook::allPeople());
    Sections sections;
    sections.contactsDic = contactManager.contactsWithGroup();
    // QMap sorts "#" before the letters: it goes last.
    sections.keys = sections.contactsDic.keys();
    // removeAll returns how many it removed, so "#" is re-added only when some contact sits under
    // it; keys "#", "A", "B" become "A", "B", "#".
    if (sections.keys.removeAll("#") > 0) sections.keys.append("#");
    checkTelephone(sections);
    return sections;
}

void MobileViewController::checkTelephone(Sections& sections) {
    QStringList kept;
    sections.peopleCount = 0;
    // keys is only read inside the loop; survivors collect in kept in the same order and replace
    // keys at the end, so removing a letter from the map never disturbs the iteration.
    for (const QString& letter : std::as_const(sections.keys)) {
        // The letter's contacts are cleaned where they lie and the others dropped, in order.
        QList<Contact>& contacts = sections.contactsDic[letter];
        for (Contact& contact : contacts) {
            // Past "+86" only the digits count (blanks and hyphens among what goes).
            contact.phone.remove(QStringLiteral("+86"));
            // Every "+86" is removed, not only a leading one; "+86 139-1234-5678" becomes
            // "13912345678".
            contact.phone.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
        }
        // Contacts whose cleaned number fails RegularTool::checkTelephoneNumber are dropped, and
        // the rest keep their order.
        contacts.removeIf([](const Contact& contact) {
            return !RegularTool::checkTelephoneNumber(contact.phone);
        });
        if (contacts.isEmpty()) {
            sections.contactsDic.remove(letter);
            continue;
        }
        kept.append(letter);
        // The total counts survivors only; the progress text's denominator reads it.
        sections.peopleCount += contacts.size();
    }
    sections.keys = kept;
}

void MobileViewController::getPhoneStrAtRow(int section) {
    // This is the chain's only exit into setupUI. With no sections at all it is taken on the first
    // call, and the table is built with no rows.
    if (section >= keys_.size()) {
        setupUI();
        return;
    }
    QStringList phones;
    // value() yields an empty list for a missing key. Two contacts give e.g.
    // "13912345678,13987654321" with a count of 2.
    for (const Contact& contact : contactsDic_.value(keys_.at(section)))
        phones.append(contact.phone);
    checkPhoneStr(phones.join(','), phones.size(), section);
}

void MobileViewController::checkPhoneStr(const QString& mobiles, qint64 count, int section) {
    // Numbers are told about a team only: without one, nothing is asked. The back end tells
    // them only to a member of the team, whom "userId" names.
    if (!teamIds::isId(teamID_)) return;
    // The first figure counts numbers finished before this section; after a first section of 5 out
    // of 12, the second request shows "正在处理5/12".
    showProgress(QStringLiteral("正在处理%1/%2").arg(completeCount_).arg(peopleCount_));
    // compId goes as an integer parsed from the team ID, and userId comes from the stored login
    // value.
    const QJsonObject parameters{{"compId", JsonValue::integerValue(teamID_)},
                                 {"mobiles", mobiles},
                                 {"userId", storedInteger(StoredKey::kUserID)}};
    // The loading view goes before a refusal shows, so the page takes every answer.
    api_.post("Comp/GetInvitersFromContacts", parameters)
        .answered([this, count, section](const QJsonObject& answer) {
            // A refusal hides the overlay, shows the message and ends the chain: no later section
            // is asked and setupUI is not reached.
            if (!Envelope::succeeded(answer)) {
                hideProgress();
                HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
                return;
            }
            const QJsonValue list = Envelope::payload(answer);
            // A payload that is not an array reads as an empty one, and entries that are not
            // objects are skipped.
            for (const auto& entry : list.toArray())
                if (entry.isObject())
                    checkResults_.append(
                        MobileCheckModel::checkModelWithDictionary(entry.toObject()));
            // Progress grows by the numbers sent, not by how many results came back.
            completeCount_ += count;
            // The next section's check tells its progress on the same overlay.
            if (section + 1 >= keys_.size()) hideProgress();
            getPhoneStrAtRow(section + 1);
        })
        .fail([this] { hideProgress(); });
}

MobileViewController::~MobileViewController() {
    // The overlay lies over the window, so it would outlive the screen unless hidden here.
    hideProgress();
}

void MobileViewController::showProgress(const QString& text) {
    // progress_ is a QPointer and turns null once the overlay is destroyed; a live, showing
    // overlay is reused, otherwise a new one is shown.
    if (progress_ && progress_->isShowing())
        progress_->setLabelText(text);
    else
        progress_ = HUDView::showMessage(text);
}

void MobileViewController::hideProgress() {
    // Hides at once without animation; progress_ is kept, and showProgress checks isShowing before
    // reusing it.
    if (progress_) progress_->hideAnimated(false);
}

void MobileViewController::setupUI() {
    // The table is built once; a later call leaves the existing one in place.
    if (listTable_) return;
    listTable_ = new TableView(TableView::StylePlain, view());
    listTable_->setObjectName("contactsTable");
    listTable_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                            Screen::height() - look::kNavigationBarHeight);
    listTable_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    listTable_->setSectionIndexColor(colorHex::colorWithHexString(look::kTitleText));
    listTable_->setSectionIndexBackgroundColor(Qt::transparent);
    listTable_->setTableFooterView(new QWidget());
    listTable_->registerClass<PeopleCell>(kPeopleCellIdentifier);
    listTable_->setDataSource(this);
    listTable_->setDelegate(this);
    listTable_->show();
}

int MobileViewController::numberOfSectionsInTableView(TableView*) {
    return int(keys_.size());
}

int MobileViewController::numberOfRowsInSection(TableView*, int section) {
    // Out-of-range sections map to an empty key and so to zero rows.
    return int(contactsDic_.value(keys_.value(section)).size());
}

qreal MobileViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return PeopleCell::kRowHeight;
}

qreal MobileViewController::heightForHeaderInSection(TableView*, int) {
    return kContactLetterHeight;
}

QWidget* MobileViewController::viewForHeaderInSection(TableView*, int section) {
    // A new label on every call; the four leading spaces indent the letter.
    auto* label = new Label(QStringLiteral("    %1").arg(keys_.value(section)));
    label->setObjectName("letterHeader");
    label->setFont(Fonts::systemFont(look::kTitleFontSize));
    label->setStyleSheet(
        QString("color: %1; background: %2;").arg(look::kDarkText).arg(look::kPageBackground));
    label->resize(Screen::width(), kContactLetterHeight);
    return label;
}

QStringList MobileViewController::sectionIndexTitlesForTableView(TableView*) {
    return keys_;
}

TableCell* MobileViewController::cellForRowAtIndexPath(TableView* tableView,
                                                       const IndexPath& indexPath) {
    // The static_cast relies on the identifier being registered for PeopleCell in setupUI.
    auto* cell = static_cast<PeopleCell*>(
        tableView->dequeueReusableCellWithIdentifier(kPeopleCellIdentifier));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // A reused cell gets its callback replaced, so it always reports to this screen.
    cell->setInviteCallBack(
        boundTo(this, [this](const QString& phone, int method) { invitePhone(phone, method); }));
    const Contact contact = contactsDic_.value(keys_.value(indexPath.section)).value(indexPath.row);
    MobileCheckModel model;
    model.userName = contact.name;
    model.mobile = contact.phone;
    model.inviteStateStr = MobileCheckModel::kNotExit;
    // The first result with exactly the same cleaned number wins. Only "0" and "1" are kept; any
    // other state, such as "null", shows as kNotExit, as does a number with no result.
    for (const MobileCheckModel& result : checkResults_) {
        if (result.mobile != contact.phone) continue;
        model.inviteStateStr = result.inviteStateStr == "0" || result.inviteStateStr == "1"
                                   ? result.inviteStateStr
                                   : MobileCheckModel::kNotExit;
        break;
    }
    cell->setDataModel(model);
    return cell;
}

void MobileViewController::invitePhone(const QString& phone, int method) {
    // Only method 0, a text message, is handled; any other value is ignored.
    if (method != 0) return;
    QString body = msgContent_;
    // Every "$linkUrl$" in the template is replaced by the target link.
    body.replace("$linkUrl$", targetURL_);
    showMessageView({phone}, QStringLiteral("短信"), body);
}

void MobileViewController::showMessageView(const QStringList& recipients, const QString& title,
                                           const QString& body) {
    if (!MessageComposeViewController::canSendText()) {
        auto* alert =
            new AlertController(QStringLiteral("提示信息"), QStringLiteral("该设备不支持短信功能"));
        alert->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Cancel);
        alert->show();
        return;
    }
    // Only one composer at a time: while anything is presented, the tap opens nothing.
    if (presentedViewController()) return;
    auto* composer = new MessageComposeViewController();
    composer->setRecipients(recipients);
    composer->setBody(body);
    composer->setNavigationTitle(title);
    composer->setMessageComposeDelegate(boundTo(
        this, [this](MessageComposeViewController*, MessageComposeViewController::Result result) {
            messageComposeFinished(result);
        }));
    msgController_ = composer;
    presentViewController(composer, true);
}

void MobileViewController::messageComposeFinished(MessageComposeViewController::Result result) {
    // The composer is dismissed whatever the result; a notice follows only for Sent or Failed, and
    // any other result stays silent.
    dismissViewController(true);
    if (result == MessageComposeViewController::Result::Sent)
        HUDTool::showErrorOnTheWindow(QStringLiteral("邀请信息发送成功"), 1.0);
    else if (result == MessageComposeViewController::Result::Failed)
        HUDTool::showErrorOnTheWindow(QStringLiteral("邀请信息发送失败"), 1.0);
}
