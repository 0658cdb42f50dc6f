#include "mytasks/Multiselect.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <cmath>

#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/TableViewCell.h"

namespace {
const QString kCellIdentifier = QStringLiteral("cell");

Qt::Alignment alignmentOf(qint64 value) {
    switch (value) {
        case 0:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case 2:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignCenter;
    }
}

void fill(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void styleButton(QPushButton* button, const QString& title, const QFont& font, const QColor& text,
                 const QColor& background) {
    button->setText(title);
    button->setFont(font);
    button->setStyleSheet(QString("QPushButton { border: none; color: %1; background-color: %2; }")
                              .arg(text.name(QColor::HexArgb), background.name(QColor::HexArgb)));
}

int pixels(double points) {
    return std::max(1, static_cast<int>(std::lround(points)));
}
}  // namespace

Multiselect::Multiselect(const QRect& frame, const QStringList& titleArray, bool ismultiple,
                         const QList<qint64>& currentIndexs, QWidget* parent)
    : QWidget(parent), array_(titleArray), ismultiple_(ismultiple), selectIndexs_(currentIndexs) {
    setGeometry(0, 0, frame.width(), heightForCount(array_.size()));
    commonInit();
}

Multiselect::Multiselect(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, 0, 0);
    commonInit();
}

Multiselect::~Multiselect() {
    if (maskView_ && maskView_->parent() != this) delete maskView_.data();
}

int Multiselect::heightForCount(qsizetype count) {
    const qint64 rows = static_cast<qint64>(kRowHeight) * std::max<qsizetype>(0, count);
    return rows <= 160 ? static_cast<int>(rows) + 80 : 240;
}

void Multiselect::commonInit() {
    setObjectName("Multiselect");
    QWidget::hide();
    maskView_ = new QPushButton(this);
    maskView_->setObjectName("MultiselectMask");
    maskView_->setFlat(true);
    maskView_->setFocusPolicy(Qt::NoFocus);
    maskView_->hide();
    maskOpacity_ = new QGraphicsOpacityEffect(maskView_);
    maskView_->setGraphicsEffect(maskOpacity_);

    appearance_.setHeaderText(QStringLiteral("请选择"));

    selectTable_ = new TableView(TableView::StylePlain, this);
    selectTable_->setObjectName("MultiselectTable");
    selectTable_->setScrollEnabled(true);
    selectTable_->registerClass<TableViewCell>(kCellIdentifier);

    headerView_ = new QLabel(this);
    headerView_->setObjectName("MultiselectHeader");
    cancelBtn_ = new QPushButton(this);
    cancelBtn_->setObjectName("MultiselectCancel");
    ViewTag::setTag(cancelBtn_, QWDatePickerAppearance::kCancelTag);
    commitBtn_ = new QPushButton(this);
    commitBtn_->setObjectName("MultiselectCommit");
    ViewTag::setTag(commitBtn_, QWDatePickerAppearance::kCommitTag);
    for (QPushButton* button : {cancelBtn_, commitBtn_})
        connect(button, &QPushButton::clicked, this,
                [this, button] { footViewButtonClick(button); });
    horizonLine_ = new QWidget(this);
    verticalLine_ = new QWidget(this);
    reloadAppearance();
}

void Multiselect::reloadAppearance() {
    const QWDatePickerAppearance& a = appearance_;
    maskView_->setGeometry(Screen::bounds());
    maskView_->setStyleSheet(QString("QPushButton { border: none; background-color: %1; }")
                                 .arg(a.maskBackgroundColor().name(QColor::HexArgb)));
    if (a.radius() > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), a.radius(), a.radius());
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }

    selectTable_->setDataSource(this);
    selectTable_->setDelegate(this);

    headerView_->setText(a.headerText());
    headerView_->setFont(a.headerTextFont());
    headerView_->setAlignment(alignmentOf(a.headerTextAlignment()));
    headerView_->setStyleSheet(QString("QLabel { color: %1; background-color: %2; }")
                                   .arg(a.headerTextColor().name(QColor::HexArgb),
                                        a.headerBackgroundColor().name(QColor::HexArgb)));
    styleButton(cancelBtn_, a.cancelBtnTitle(), a.cancelBtnFont(), a.cancelBtnTitleColor(),
                a.cancelBtnBackgroundColor());
    styleButton(commitBtn_, a.commitBtnTitle(), a.commitBtnFont(), a.commitBtnTitleColor(),
                a.commitBtnBackgroundColor());
    fill(horizonLine_, a.lineColor());
    fill(verticalLine_, a.lineColor());
    layoutSubviews();
    update();
}

void Multiselect::layoutSubviews() {
    const int w = width();
    const int h = height();
    const int r = static_cast<int>(appearance_.headerHeight());
    const int b = static_cast<int>(appearance_.buttonHeight());
    const int s = pixels(appearance_.lineWidth());
    headerView_->setGeometry(0, 0, w, r);
    selectTable_->setGeometry(0, r, w, std::max(0, h - r - b));
    cancelBtn_->setGeometry(0, h - b, w / 2, b);
    commitBtn_->setGeometry(w / 2, h - b, w - w / 2, b);
    horizonLine_->setGeometry(0, h - b, w, s);
    verticalLine_->setGeometry(w / 2, h - b, s, b);
    horizonLine_->raise();
    verticalLine_->raise();
}

void Multiselect::resizeEvent(QResizeEvent*) {
    if (appearance_.radius() > 0)
        reloadAppearance();
    else
        layoutSubviews();
}

void Multiselect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), appearance_.datePickerBackgroundColor());
}

int Multiselect::numberOfRowsInSection(TableView*, int) {
    return static_cast<int>(array_.size());
}

qreal Multiselect::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

TableCell* Multiselect::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell =
        static_cast<TableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    const int row = indexPath.row;
    cell->lab()->setText(row >= 0 && row < array_.size() ? array_.at(row) : QString());
    cell->lab()->setGeometry(cell->lab()->x(), 0, cell->lab()->width(), kRowHeight);
    cell->selectBt()->move(cell->selectBt()->x(), kRowHeight / 2 - cell->selectBt()->height() / 2);
    cell->selectBt()->setPixmap(AppImages::imageNamed(
        selectIndexs_.contains(row) ? "evaluation_selected" : "evaluation_unselected"));
    return cell;
}

void Multiselect::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const qint64 row = indexPath.row;
    if (selectIndexs_.contains(row)) {
        selectIndexs_.removeAll(row);
    } else {
        if (!ismultiple_) selectIndexs_.clear();
        selectIndexs_.append(row);
    }
    tableView->reloadData();
}

void Multiselect::show() {
    Window* window = Application::shared().keyWindow();
    if (!window) return;
    if (parentWidget() != window) owner_ = parentWidget();
    reloadAppearance();

    maskView_->setGeometry(window->rect());
    window->addSubview(maskView_);
    maskOpacity_->setOpacity(0.0);
    Animations::animate(maskOpacity_, "opacity", 0.5, 250);
    window->addSubview(this);
    move((window->width() - width()) / 2, (window->height() - height()) / 2);
    selectTable_->reloadData();
    animationWithView(this, 300);
}

// Pops the panel from a tenth of its size over 1.2 times back to its own size.
void Multiselect::animationWithView(QWidget* view, int durationMs) {
    if (!Animations::enabled() || !view) return;
    const QRect end = view->geometry();
    auto scaled = [end](double factor) {
        const QSize size(std::lround(end.width() * factor), std::lround(end.height() * factor));
        QRect r(QPoint(0, 0), size);
        r.moveCenter(end.center());
        return r;
    };
    auto* animation = new QPropertyAnimation(view, "geometry", view);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setKeyValueAt(0.0, scaled(0.1));
    animation->setKeyValueAt(0.5, scaled(1.2));
    animation->setKeyValueAt(1.0, end);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Multiselect::hidden() {
    if (maskView_) {
        maskView_->hide();
        maskView_->setParent(this);
    }
    QWidget::hide();
    setParent(owner_);
}

void Multiselect::footViewButtonClick(QPushButton* button) {
    QPointer<Multiselect> self(this);
    if (auto callBack = appearance_.multiselectCallBack())
        callBack(selectIndexs_, ViewTag::tag(button));
    if (self) hidden();
}
