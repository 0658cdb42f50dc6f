/*
 * Checks the text helpers against fixed cases: phone, identity card and e-mail patterns, the full
 * identity card check with its date and check character, emoji detection, MD5 hex digests, and the
 * index letter of a string with the table behind it. expectAll runs one check over a case list and
 * names the text of any case that fails.
 */
#include <gtest/gtest.h>

#include <QString>

#include "services/EmjoCheckTool.h"
#include "services/PinyinInitials.h"
#include "services/RegularTool.h"
#include "services/StringAWord.h"
#include "services/StringMD5.h"

namespace {
struct TextCase {
    QString text;
    bool expected;
};

// Takes a plain function pointer, so only free or static checks with exactly this signature fit.
void expectAll(bool (*check)(const QString&), const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(check(c.text), c.expected) << "for \"" << c.text.toStdString() << "\"";
}
}  // namespace

TEST(RegularToolTest, TelephoneNumbers) {
    // Numbers starting 13 and 15 pass and 12 and 16 fail; ten digits fail while some longer
    // numbers pass; a letter, a leading space, a trailing newline or empty text fail.
    expectAll(RegularTool::checkTelephoneNumber,
              {{"13812345678", true},
               {"12812345678", false},
               {"1381234567", false},
               {"1133123456789", true},  // repeated leading 1 and several middle digits
               {"15912345678", true},
               {"16912345678", false},
               {"138123456789", true},  // a second middle digit: 3 and 8
               {"1381234567a", false},
               {" 13812345678", false},
               {"13812345678\n", false},
               {"", false},
               {QString(), false}});
}

TEST(RegularToolTest, IdentityCardShapes) {
    // A 15-digit number passes and a 16-digit one fails; x or X may only end an 18-character
    // number.
    expectAll(RegularTool::checkIdentityCard, {{"11010519491231002x", true},
                                               {"11010519491231002X", true},
                                               {"110105194912310", true},
                                               {"1101051949123100", false},
                                               {"11010519491231002y", false},
                                               {"x10105194912310022", false},
                                               {"", false}});
}

TEST(RegularToolTest, EmailAddresses) {
    // Two- and three-letter endings pass while one and six letters fail; a trailing space, a
    // missing @ or an empty name before it fail.
    expectAll(RegularTool::checkEmailStr, {{"worker.one+tag@example.com", true},
                                           {"a_b%c-d@mail-server.co", true},
                                           {"name@host.c", false},
                                           {"name@host.museum", false},
                                           {"name.host.com", false},
                                           {"name@host.com ", false},
                                           {"@host.com", false}});
}

// Under the usual weighted mod-11 rule the first seventeen digits of 11010519491231002X sum to
// 167, remainder 2, which maps to X, so the same number ending in 1 fails.
TEST(RegularToolTest, FullIdentityCardCheck) {
    // Unlike the shape check this one trims surrounding space and rejects 15 characters; February
    // 29 passes in 2000 and 1904 but fails in 1900 and 2001, as a century year is a leap year only
    // when divisible by 400.
    expectAll(RegularTool::verifyIDCardNumber,
              {{"11010519491231002X", true},
               {"11010519491231002x", true},  // lower-case check character
               {"  11010519491231002X\n", true},
               {"110105194912310021", false},  // wrong check character
               {"110105200002291235", true},   // 29 February 2000
               {"110105190402291238", true},   // 29 February 1904
               {"110105190002291239", false},  // 29 February 1900
               {"110105200102291232", false},  // 29 February 2001
               {"110105198002301234", false},  // 30 February
               {"100105194912310028", false},  // area code 10
               {"830105194912310029", false},  // area code 83
               {"440304198501010013", true},
               {"11010518491231002X", false},  // year 1849
               {"110105194912310", false},     // 15 characters
               {"", false}});
}

TEST(EmjoCheckToolTest, EmojiAndPlainText) {
    // Single characters from the checked ranges count, and so does a digit followed directly by
    // 0x20E3, but not with 0xFE0F between them; plain Latin or Chinese text, a lone surrogate and
    // empty text do not.
    expectAll(EmjoCheckTool::stringContainsEmoji,
              {{QString(QChar(0x00A9)), true},
               {QString("1") + QChar(0x20E3), true},
               {QString("1") + QChar(0xFE0F) + QChar(0x20E3), false},
               {"1", false},
               {"北京市朝阳区", false},
               {QString::fromUtf8("好的😀"), true},   // U+1F600
               {QString::fromUtf8("🚗 出发"), true},  // U+1F697
               {QString::fromUtf8("🤔"), false},   // U+1F914 lies past U+1F77F
               {QString(QChar(0x2B50)), true},
               {QString(QChar(0x3030)), true},
               {QString(QChar(0x2600)) + "abc", true},
               {QString(QChar(0xD83D)), false},  // a lone high surrogate
               {"", false}});
}

TEST(StringMD5Test, DigestVectors) {
    // Empty, "a", "abc", "message digest" and the 80-digit string are the usual MD5 inputs with
    // their known digests.
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {QString::fromUtf8("中文"), "a7bac2239fcdcb3a067903d8077c4a07"},
        // The text ends at its first zero character.
        {QString("abc") + QChar(0) + "def", "900150983cd24fb0d6963f7d28e17f72"},
        {QString(QChar(0)) + "abc", "d41d8cd98f00b204e9800998ecf8427e"}};
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(stringMD5::md5StringWithString(text), digest) << text.toStdString();
}

TEST(StringAWordTest, IndexLetters) {
    // Chinese text gives the capital initial of its first character, Latin text its first letter
    // upper-cased, a digit itself, and empty text nothing.
    const std::vector<std::pair<QString, QString>> cases = {{QString::fromUtf8("中国"), "Z"},
                                                            {QString::fromUtf8("北京"), "B"},
                                                            {"beijing", "B"},
                                                            {"abc", "A"},
                                                            {"123", "1"},
                                                            {QString::fromUtf8("上海"), "S"},
                                                            {QString::fromUtf8("广州"), "G"},
                                                            {QString::fromUtf8("一"), "Y"},
                                                            {QString::fromUtf8("丁"), "D"},
                                                            {QString::fromUtf8("龥"), "Y"},
                                                            {"", ""}};
    for (const auto& [text, letter] : cases)
        EXPECT_EQ(stringAWord::AWordOfString(text), letter) << text.toStdString();
}

TEST(StringAWordTest, TheTableHoldsALetterForEveryCharacterWithoutIUAndV) {
    // kFirst and kLast are both inclusive, hence the + 1.
    const int size = pinyinInitials::kLast - pinyinInitials::kFirst + 1;
    ASSERT_EQ(size, 20902);
    // The array holds one entry past the range, a terminating zero byte.
    ASSERT_EQ(pinyinInitials::kTable[size], '\0');
    // Each entry is a lower-case letter other than i, u and v, since written pinyin starts no
    // syllable with i, u or ü.
    for (int i = 0; i < size; ++i) {
        const char c = pinyinInitials::kTable[i];
        ASSERT_TRUE(c >= 'a' && c <= 'z' && c != 'i' && c != 'u' && c != 'v') << i;
    }
}
