/*
 * Tests the colour helpers: reading hex text into a colour with an optional alpha, comparing
 * colours across colour specs, and drawing a name's character as a square coloured tile.
 */
#include "services/ColorHex.h"
#include "support/AppTest.h"

class ColorHexTest : public AppTest {};

TEST_F(ColorHexTest, HexTextsGiveTheOrangeOrTheClearColour) {
    const QColor orange(0xFF, 0x74, 0x03);
    const QColor clear(0, 0, 0, 0);
    struct Case {
        const char* text;
        QColor expected;
    } cases[] = {
        {"#FF7403", orange},     {"FF7403", orange},    {"0xff7403", orange},
        {"  #ff7403\n", orange}, {"0X#FF7403", orange}, {"#FFF", clear},
        {"FFF", clear},          {"#FFFFF", clear},     {"#FF7403FF", clear},
        {"#0XFF7403", clear},    {"", clear},           {"#GG7403", QColor(0, 0x74, 0x03)},
    };
    for (const Case& c : cases) {
        const QColor colour = colorHex::colorWithHexString(c.text);
        // Comparing rgba() makes the alpha count, which separates transparent black from opaque
        // black.
        EXPECT_EQ(colour.rgba(), c.expected.rgba()) << c.text;
    }
    const QColor half = colorHex::colorWithHexString("#FF7403", 0.5);
    EXPECT_EQ(half.rgb(), orange.rgb());
    EXPECT_NEAR(half.alphaF(), 0.5, 0.01);
}

TEST_F(ColorHexTest, GreysEqualTheirRgbFormButNotOtherAlphas) {
    QColor grey;
    grey.setRgbF(0.5f, 0.5f, 0.5f, 1.0f);
    const QColor rgb = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
    // An HSV-spec grey equals the same grey in RGB, but a different alpha breaks equality.
    EXPECT_TRUE(colorEqualable::isEqualToColor(grey.convertTo(QColor::Hsv), rgb));
    EXPECT_FALSE(colorEqualable::isEqualToColor(rgb, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.4f)));
}

TEST_F(ColorHexTest, TextImageIsASquareInOneOfFiveColours) {
    const QImage image = imageTextImg::imageWithText("张");
    ASSERT_EQ(image.size(), QSize(100, 100));
    const QList<QRgb> allowed{QColor("#F6BF26").rgb(), QColor("#3BC2B5").rgb(),
                              QColor("#5EC9F6").rgb(), QColor("#78C06E").rgb(),
                              QColor("#A1887E").rgb()};
    // Pixel (2,2) lies in the background, away from the drawn character.
    EXPECT_TRUE(allowed.contains(image.pixel(2, 2)));
    // The character is drawn in white around the centre.
    bool white = false;
    // The central 40×40 area is searched for at least one pure white pixel.
    for (int y = 30; y < 70 && !white; ++y)
        for (int x = 30; x < 70 && !white; ++x)
            white = image.pixel(x, y) == QColor(Qt::white).rgb();
    EXPECT_TRUE(white);
}
