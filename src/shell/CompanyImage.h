#pragma once
#include <QString>
#include <functional>

class Sender;

// The company's start picture, shown after a sign-in before the tab bar comes.
namespace companyImage {
// Asks through `api` for the address of the signed-in user's picture; `shown` gets it, or an
// empty text when the back end has none, refuses or does not answer (a refusal only means
// no picture, so it shows nothing).
void requestAddress(Sender& api, const std::function<void(const QString& address)>& shown);
}  // namespace companyImage
