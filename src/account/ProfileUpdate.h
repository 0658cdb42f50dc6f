#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>

class Sender;
class ViewController;

// Saving one changed value of the user's profile with "User/updateDetailUsrMsg": the body is
// "userId" (the stored user id as a number) and the one key. The save goes through the
// editing screen's own `api` and runs to its end after the screen left: "保存成功" or
// "保存失败,请重试!" shows either way; without an answer nothing shows.
namespace ProfileUpdate {
// "userId" from the stored "userID" (0 when none is stored) and the one key.
QJsonObject parameters(const QString& key, const QJsonValue& value);

// Sends the value with the busy overlay; `saved` runs once the back end accepted it, while
// the screen lives.
void send(const Sender& api, const QString& key, const QJsonValue& value,
          std::function<void()> saved);

// The editors' save: once the back end accepted it, `saved` runs, also when the user left
// `screen` meanwhile (it holds no screen), and then `screen` pops itself when it is still on
// top of its stack. `api` is the screen's own.
void saveAndPop(ViewController* screen, const Sender& api, const QString& key,
                const QJsonValue& value, std::function<void()> saved);
}  // namespace ProfileUpdate
