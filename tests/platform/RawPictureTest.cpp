/*
 * Checks the round trip of RawPicture::write and RawPicture::read in the test's home directory.
 * The file has a four-byte leading field followed by little-endian 32-bit header fields, which the
 * cases use as width, height, bytes per line and format. Files that are missing, cut short, too
 * long or patched field by field must all read as a null image.
 */
#include <QFile>
#include <QtEndian>
#include <functional>

#include "platform/RawPicture.h"
#include "support/AppTest.h"

namespace {
// A picture with a different value in every pixel, half transparent where it has alpha.
QImage patterned(QImage::Format format) {
    // At 37x23, x*7 reaches at most 252 and y*11 at most 242, so every channel stays in 0..255;
    // the alpha of 128 survives only in formats that have alpha.
    QImage picture(37, 23, format);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 7, y * 11, (x * y) % 256, 128));
    return picture;
}

// Gives an empty array when the file cannot be opened.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed assertion here returns only from writeBytes, but it still marks the test as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Fields start after the four-byte leading field: index 2 is written at bytes 12 to 15.
void setField(QByteArray& bytes, int index, qint32 value) {
    qToLittleEndian(value, bytes.data() + 4 + 4 * index);
}
}  // namespace

class RawPictureTest : public AppTest {
protected:
    QString path() const { return homePath() + "/picture.pixels"; }
};

TEST_F(RawPictureTest, ReadsBackThePixelsItWrote) {
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        const QImage picture = patterned(format);
        ASSERT_TRUE(RawPicture::write(picture, path()));
        const QImage read = RawPicture::read(path());
        // The picture must come back in its own format, not converted to another one.
        EXPECT_EQ(read.format(), format);
        EXPECT_EQ(read, picture);
    }
}

TEST_F(RawPictureTest, OtherFormatsAreNotWritten) {
    EXPECT_FALSE(RawPicture::write(patterned(QImage::Format_RGB888), path()));
    EXPECT_FALSE(RawPicture::write(QImage(), path()));
}

TEST_F(RawPictureTest, ABrokenFileReadsAsNoPicture) {
    ASSERT_TRUE(RawPicture::write(patterned(QImage::Format_RGB32), path()));
    const QByteArray good = bytesOf(path());
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> breakIt;
    };
    // A line of the 37-pixel picture takes 148 bytes, so 144 and 152 are one pixel short and one
    // pixel long. Truncating to 12 bytes keeps only the leading field, the width and the height.
    const Case cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"header cut short", [](QByteArray& b) { b.truncate(12); }},
        {"rows cut short", [](QByteArray& b) { b.chop(1); }},
        {"bytes after the rows", [](QByteArray& b) { b.append('x'); }},
        {"another magic", [](QByteArray& b) { b[0] = 'P'; }},
        {"no width", [](QByteArray& b) { setField(b, 0, 0); }},
        {"negative height", [](QByteArray& b) { setField(b, 1, -23); }},
        {"huge height", [](QByteArray& b) { setField(b, 1, 1 << 30); }},
        {"lines too short", [](QByteArray& b) { setField(b, 2, 36 * 4); }},
        {"lines too long", [](QByteArray& b) { setField(b, 2, 38 * 4); }},
        {"a format of 24 bits", [](QByteArray& b) { setField(b, 3, QImage::Format_RGB888); }},
        {"no format", [](QByteArray& b) { setField(b, 3, QImage::Format_Invalid); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray broken = good;
        c.breakIt(broken);
        writeBytes(path(), broken);
        EXPECT_TRUE(RawPicture::read(path()).isNull());
    }
    // Both a plain path and a resource path that do not exist must give a null image as well.
    EXPECT_TRUE(RawPicture::read(homePath() + "/missing.pixels").isNull());
    EXPECT_TRUE(RawPicture::read(":/missing.pixels").isNull());
}
