#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>

class ViewController;

// Saving one changed value of the user's profile with "User/updateDetailUsrMsg": the body is
// "userId" (the stored user id as a number) and the one key.
namespace ProfileUpdate {
// "userId" from the stored "userID" (0 when none is stored) and the one key.
QJsonObject parameters(const QString& key, const QJsonValue& value);

// Sends the value with the busy overlay. An accepted save shows "保存成功" and calls
// `done(true)`; a refusal shows "保存失败,请重试!" and calls `done(false)`; without an
// answer nothing is shown and nothing is called.
void send(const QString& key, const QJsonValue& value, std::function<void(bool saved)> done);

// The editors' save: once the back end accepted it, `screen` pops itself (when it is still
// on its stack) and then `saved` runs, also when the user left the screen meanwhile.
void saveAndPop(ViewController* screen, const QString& key, const QJsonValue& value,
                std::function<void()> saved);
}  // namespace ProfileUpdate
