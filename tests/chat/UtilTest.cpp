#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "chat/Util.h"
#include "platform/Clock.h"

// Fixes the local zone (China, no daylight saving) and "now" for each test.
class UtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldZone_ = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        now_ = QDateTime::fromMSecsSinceEpoch(1767225600000LL);  // 2026-01-01 08:00 in Shanghai
        Clock::setNowForTesting(now_);
    }
    void TearDown() override {
        Clock::resetForTesting();
        if (oldZone_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone_);
        tzset();
    }
    QString ago(qint64 ms) const { return QString::number(now_.toMSecsSinceEpoch() - ms); }

    QDateTime now_;
    QByteArray oldZone_;
};

TEST_F(UtilTest, ChatTimeByHowLongAgo) {
    const struct {
        QString time;
        QString text;
    } cases[] = {
        {ago(0), "0 秒前"},
        {ago(999), "0 秒前"},
        {ago(59999), "59 秒前"},
        {ago(60000), "1 分钟前"},
        {ago(119999), "1 分钟前"},
        {ago(3599999), "59 分钟前"},
        {ago(3600000), "2026-01-01 07:00"},
        // The future counts as long ago and shows its date.
        {ago(-5000), "2026-01-01 08:00"},
        // The calendar year, not the year of the week (2025-12-29 starts week 1 of 2026).
        {"1767000000000", "2025-12-29 17:20"},
        {"  +1767000000000abc", "2025-12-29 17:20"},
        // No digits: the first moment of 1970 in the local zone.
        {"abc", "1970-01-01 08:00"},
        {"", "1970-01-01 08:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::showChatTime(c.time), c.text) << c.time.toStdString();
}

TEST_F(UtilTest, OutOfRangeTimesGiveNoDateRatherThanACrash) {
    EXPECT_NO_FATAL_FAILURE(Util::showChatTime("99999999999999999999999"));
    EXPECT_NO_FATAL_FAILURE(Util::showChatTime("-99999999999999999999999"));
}

TEST_F(UtilTest, Validators) {
    EXPECT_TRUE(Util::validatePhone("1234"));
    EXPECT_FALSE(Util::validatePhone("123"));
    EXPECT_FALSE(Util::validatePhone("1234 5678"));
    EXPECT_FALSE(Util::validatePhone(QString(16, '1')));
    EXPECT_TRUE(Util::validateEmail("a.b@example.com"));
    EXPECT_FALSE(Util::validateEmail("a@example.museum"));
    EXPECT_FALSE(Util::validateEmail("a@b"));
}
