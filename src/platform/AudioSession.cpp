#include "platform/AudioSession.h"

#include "platform/Singletons.h"

namespace {
AudioSession*& instance() {
    static AudioSession* value = nullptr;
    return value;
}
}  // namespace

AudioSession& AudioSession::sharedInstance() {
    if (!instance()) {
        instance() = new AudioSession();
        Singletons::registerReset(&AudioSession::resetForTesting);
    }
    return *instance();
}

void AudioSession::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

bool AudioSession::setCategory(Category category, QString* error) {
    if (refuses_ && refused_ == category) {
        if (error) *error = QStringLiteral("the audio session refused the category");
        return false;
    }
    category_ = category;
    return true;
}

AudioSession::Route AudioSession::outputRoute() const {
    return category_ == Category::PlayAndRecord ? Route::Receiver : Route::Speaker;
}

void AudioSession::setRefusedCategoryForTesting(Category category) {
    refuses_ = true;
    refused_ = category;
}
