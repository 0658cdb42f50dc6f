#pragma once
#include <memory>

#include "backend/ChatService.h"
#include "support/AppTest.h"

// How long the chat kit waits for each answer of the service in tests. The kit reads it when
// it is made, so it holds for the kit made next.
namespace chatAnswerWaits {
// Longer than any test waits: on a loaded machine an answer comes late, never "not at all";
// a request that is never answered fails the test's own wait instead.
constexpr int kPatientMs = 600000;
// For a test of what comes of an unanswered request: each answer the test waits for must
// still come within this, so such a test waits for few of them.
constexpr int kShortMs = 3000;
void setForNextKit(int ms);
}  // namespace chatAnswerWaits

// The fixture of the chat's tests: besides the fake back end, a chat service on
// 127.0.0.1 that the chat kit's settings point at, with a kit that waits patiently.
class ChatTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Signs the user in to the chat service through the kit; returns once it has.
    bool signIn(const QString& userId = QStringLiteral("42"));
    // Makes the kit anew (signed out) with the short wait for each answer.
    void useShortAnswerWaits();

    std::unique_ptr<backend::ChatService> chat;
};
