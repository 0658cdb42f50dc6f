/*
 * Holds the process's single audio session, made on first use. setCategory stores any category
 * except one a test has made it refuse, and outputRoute follows the stored category.
 */
#include "platform/AudioSession.h"

#include "platform/SingleInstance.h"

AudioSession& AudioSession::sharedInstance() {
    return *SingleInstance<AudioSession>::get([] { return new AudioSession(); });
}

void AudioSession::resetForTesting() {
    SingleInstance<AudioSession>::reset();
}

bool AudioSession::setCategory(Category category, QString* error) {
    // Only the refused category fails, and the stored category then stays as it was.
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
