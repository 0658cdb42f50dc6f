/*
 * Checks that Screen::size reads the VANTIRO_SCREEN variable as width x height, and falls back to
 * 375x667 for any value the case table rejects.
 */
#include "platform/Screen.h"
#include "support/AppTest.h"

class ScreenTest : public AppTest {
protected:
    void TearDown() override {
        // Unset here so that later tests in the same process get the default size again.
        qunsetenv("VANTIRO_SCREEN");
        AppTest::TearDown();
    }
};

TEST_F(ScreenTest, TheSizeComesFromTheEnvironment) {
    struct Case {
        const char* value;
        QSize size;
    };
    // Only plain decimal width, a lowercase x and a decimal height are accepted, and leading zeros
    // still read as decimal (0375 gives 375). A width of 32, a height of 48000, a space, a capital
    // X, a third part or a letter all give the default.
    const Case cases[] = {
        {"320x480", {320, 480}},   {"414x736", {414, 736}},   {"1024x1366", {1024, 1366}},
        {"0375x0667", {375, 667}}, {"", {375, 667}},          {"320", {375, 667}},
        {"32x480", {375, 667}},    {"320x48000", {375, 667}}, {"320X480", {375, 667}},
        {" 320x480", {375, 667}},  {"320x480x2", {375, 667}}, {"3a0x480", {375, 667}},
        {"x480", {375, 667}},      {"320x", {375, 667}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        qputenv("VANTIRO_SCREEN", c.value);
        Screen::setSize(QSize());  // read again
        EXPECT_EQ(Screen::size(), c.size);
    }
}
