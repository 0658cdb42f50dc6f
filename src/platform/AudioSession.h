#pragma once
#include <QString>

// The process-wide audio session: its category says what the app does with sound and
// where playback goes (the receiver for play-and-record, the loudspeaker otherwise).
class AudioSession {
public:
    enum class Category { SoloAmbient, Record, Playback, PlayAndRecord };
    enum class Route { Receiver, Speaker };

    static AudioSession& sharedInstance();
    static void resetForTesting();

    Category category() const { return category_; }
    // False, with the reason in `error`, when the session refuses the category.
    bool setCategory(Category category, QString* error = nullptr);
    Route outputRoute() const;

    // Makes the session refuse `category` from now on (tests).
    void setRefusedCategoryForTesting(Category category);

private:
    AudioSession() = default;
    Category category_ = Category::SoloAmbient;
    bool refuses_ = false;
    Category refused_ = Category::SoloAmbient;
};
