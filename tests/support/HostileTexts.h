#pragma once
#include <QList>
#include <QString>
#include <QTemporaryDir>

class FakeBackend;
class QWidget;

// Texts from outside that a view would take for markup if it read them so: pictures of a
// file that never ends and of addresses, a link, bold, an entity and one line of 1 MB. A
// screen shows each as it is, character for character, and reads nothing it names.
namespace hostile {
struct Text {
    const char* name;
    QString text;
    // The line of 1 MB.
    bool megabyte = false;
};

// Watches what a text laid out as markup would read: a picture file of the test's own (any
// opening of it is seen) and a path of the fake back end.
class Reads {
public:
    explicit Reads(const FakeBackend& backend);
    ~Reads();
    Reads(const Reads&) = delete;
    Reads& operator=(const Reads&) = delete;

    // The table: the texts above, with pictures of the watched file and path among them.
    QList<Text> texts() const;
    // Whether the file was opened or the path asked for since the last call.
    bool anyRead();

private:
    const FakeBackend& backend_;
    QTemporaryDir folder_;
    QString picture_;
    int watch_ = -1;
    qsizetype askedBefore_ = 0;
};

// Whether some shown label under `root` holds `text`.
bool showsLabel(QWidget* root, const QString& text);
// Expects `root` to show `text` as it is: some shown label holds it, and every label that
// holds it reads it as plain text.
void expectShownAsText(QWidget* root, const QString& text);
}  // namespace hostile
