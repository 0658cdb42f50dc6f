#pragma once
#include <QImage>
#include <QObject>
#include <QStringList>
#include <functional>

// The device's photo album: a folder of pictures under the home (Library/Album), with the
// album's authorisation status. Writes run off the main thread and report on it.
class PhotoAlbum {
public:
    enum class AuthorizationStatus {
        NotDetermined = 0,
        Restricted = 1,
        Denied = 2,
        Authorized = 3
    };
    // Called on the main thread; `ok` is false when the picture could not be written.
    using Completion = std::function<void(bool ok)>;
    using Writer = std::function<void(const QImage& image, Completion completion)>;

    static AuthorizationStatus authorizationStatus();
    static void setAuthorizationStatusForTesting(AuthorizationStatus status);

    static QString path();
    // The readable pictures of the album, newest first.
    static QStringList pictures();
    // Writes the picture as a new JPEG file of the album; `completion` runs later while
    // `context` lives.
    static void writeImage(const QImage& image, QObject* context, const Completion& completion);

    // Test double: takes every write instead of the folder.
    static void setWriterForTesting(Writer writer);
    static void resetForTesting();
};
