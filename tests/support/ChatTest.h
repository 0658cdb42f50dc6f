#pragma once
#include <memory>

#include "backend/ChatService.h"
#include "support/AppTest.h"

// The fixture of the chat's tests: besides the fake back end, a chat service on
// 127.0.0.1 that the chat kit's settings point at, with a short request time-out.
class ChatTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Signs the user in to the chat service through the kit; returns once it has.
    bool signIn(const QString& userId = QStringLiteral("42"));

    std::unique_ptr<backend::ChatService> chat;
};
