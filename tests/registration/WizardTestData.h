#pragma once
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include "kits/ImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/NavigationController.h"
#include "platform/ViewController.h"
#include "registration/RegistrationSupport.h"
#include "registration/WizardStepViewController.h"
#include "shell/ImgViewController.h"

// Fixtures of the wizard's lists and a photo picked from the album as a user picks it.
namespace wizardtest {
// First-level categories with ids and levels as numbers and as text, and one of the second
// level that no list shows: rows 10, 20, 30, 50.
inline QJsonArray categories() {
    auto entry = [](QJsonValue id, QJsonValue level, const char* name) {
        return QJsonObject{{"Id", id},           {"FatherId", 0}, {"Level", level},
                           {"Name", name},       {"Path", "/"},   {"Introduce", "简介"},
                           {"Logo", "not a url"}};
    };
    return {entry(10, 1, "地推"), entry("20", "1", "扫码"), entry(30, 1, "问卷"),
            entry(40, 2, "子类"), entry("50", "1", "陈列")};
}

// Work cities: the located row, the hot cities and the letters B and S.
inline QJsonArray workCities() {
    auto city = [](int id, const char* name, const char* nameen, const char* bdcode) {
        return QJsonObject{{"id", id},         {"name", name}, {"nameen", nameen},
                           {"bdcode", bdcode}, {"level", 2},   {"hot", 1}};
    };
    return {city(1, "北京市", "Beijing", "131"), city(2, "上海市", "Shanghai", "289")};
}

// Service regions: the nation-wide row, the hot cities and two provinces.
inline QJsonObject regions() {
    auto city = [](int id, const char* name, int pid, const char* pname) {
        return QJsonObject{{"id", id}, {"name", name}, {"pid", pid}, {"pname", pname}};
    };
    const QJsonArray provinces{
        QJsonObject{
            {"id", 1}, {"name", "北京"}, {"city", QJsonArray{city(1, "北京市", 1, "北京")}}},
        QJsonObject{
            {"id", 19}, {"name", "广东省"}, {"city", QJsonArray{city(3, "广州市", 19, "广东省")}}}};
    return {{"hot", QJsonArray{city(1, "北京市", 1, "北京")}}, {"province", provinces}};
}

// Pastes the text into the focused input as a user pastes it.
inline void paste(QWidget* input, const QString& text) {
    input->setFocus(Qt::OtherFocusReason);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    ui::processEvents();
}

// Taps the screen's round picture, chooses the album, taps its one picture and confirms it.
inline void pickAlbumPicture(ViewController* screen, const QColor& colour = Qt::red) {
    QDir().mkpath(PhotoAlbum::path());
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(colour);
    photo.save(PhotoAlbum::path() + "/photo.png");
    regtest::tapInWindow(screen->view()->findChild<QWidget*>("iconView"));
    QWidget* window = screen->view()->window();
    ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "从相册选择") != nullptr; }));
    ui::tap(ui::findByText(window, "从相册选择"));
    auto* picker = qobject_cast<ImagePickerController*>(screen->presentedViewController());
    ASSERT_NE(picker, nullptr);
    QList<QPushButton*> cells;
    ASSERT_TRUE(ui::waitUntil([&] {
        cells = picker->view()->findChildren<QPushButton*>("AlbumPicture");
        return !cells.isEmpty();
    }));
    ui::tap(cells[0]);
    ImgViewController* confirm = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        confirm = qobject_cast<ImgViewController*>(picker->topViewController());
        return confirm != nullptr;
    }));
    ui::tap(confirm->sureButton());
    ASSERT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
}

// Picks the album's picture on a picture step and goes on once the step takes it.
inline void pickAlbumPictureAndGoOn(WizardStepViewController* step) {
    pickAlbumPicture(step);
    ASSERT_TRUE(ui::waitUntil([&] { return regtest::takesTaps(step->nextButton()); }));
    regtest::tapInWindow(step->nextButton());
}
}  // namespace wizardtest
