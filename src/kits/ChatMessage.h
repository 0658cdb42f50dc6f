#pragma once
#include <QHashFunctions>
#include <QMetaType>
#include <QString>

// One message of the chat kit's local store, as the kit hands it out. Every stored field is
// a text, as the store keeps it; the app reads records and hands them back to the kit's
// operations, it never builds or keeps one.
struct ChatMessage {
    QString id;    // the key in the store
    QString text;  // text with face codes; for voice, image and file the file reference
    QString kind;  // "text", "voice", "image", "file", "investigate" or what the service sends
    QString createTime;     // milliseconds since 1970 UTC, decimal
    QString direction;      // "0" sent by this user, anything else received
    QString sendStatus;     // own messages: "0" sent, "1" failed, anything else being sent
    QString voiceLength;    // whole seconds of a voice message
    QString localPath;      // where a received file lies once downloaded
    QString fileName;       // name of a file message
    QString fileSize;       // size text of a file message
    QString downloadState;  // received files: "1" not downloaded, "2" downloading, else done
    QString remotePath;     // the service's address of a file or picture (the kit's own use)
    // The length and hash of the text, which the store keeps beside it (hashOfText); a
    // hash of 0 means they are not known.
    qsizetype textLength = 0;
    size_t textHash = 0;
    // Whether the store's list left this long text out of the record (`text` is then
    // empty): the kit's textReader reads it, on a thread that may take the time.
    bool textLeftOut = false;

    // A hash of a text that stays the same from one run of the app to the next (the store
    // keeps it).
    static size_t hashOfText(const QString& text) { return qHash(text, size_t(0x5eed)); }

    // Two readings of a record's text tell each other apart by this instead of by the whole
    // text, which may be megabytes long.
    struct TextKey {
        qsizetype length = 0;
        size_t hash = 0;
        bool operator==(const TextKey&) const = default;
    };
    static TextKey keyOfText(const QString& text) { return {text.size(), hashOfText(text)}; }
    TextKey textKey() const {
        return textHash != 0 ? TextKey{textLength, textHash} : keyOfText(text);
    }
    // The length of the text, also of one left out.
    qsizetype textSize() const { return textLeftOut ? textLength : text.size(); }
};
Q_DECLARE_METATYPE(ChatMessage)

// The kinds and send states the kit writes.
namespace ChatMessageKind {
inline const QString kText = QStringLiteral("text");
inline const QString kVoice = QStringLiteral("voice");
inline const QString kImage = QStringLiteral("image");
inline const QString kFile = QStringLiteral("file");
inline const QString kInvestigate = QStringLiteral("investigate");
}  // namespace ChatMessageKind

namespace ChatSendStatus {
inline const QString kSent = QStringLiteral("0");
inline const QString kFailed = QStringLiteral("1");
inline const QString kSending = QStringLiteral("2");
}  // namespace ChatSendStatus
