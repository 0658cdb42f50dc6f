#include <gtest/gtest.h>

#include "services/PinyinInitials.h"
#include "teams/ContactManager.h"

namespace {
// What the whole transform files the name under: the first letter of its reading.
QString transformLetter(const QString& name) {
    const QString reading = ContactManager::phonetic(name);
    if (reading.isEmpty()) return QString();
    const QChar first = reading.at(0).toUpper();
    return first >= 'A' && first <= 'Z' ? QString(first) : QStringLiteral("#");
}
}  // namespace

// Every character of the initials table, alone and as the start of a name, is filed where
// the transform files it.
TEST(ContactInitialsTest, EveryTableCharacterGetsTheTransformsLetter) {
    for (char16_t c = pinyinInitials::kFirst; c <= pinyinInitials::kLast; ++c) {
        const QString alone(QChar{c});
        ASSERT_EQ(ContactManager::indexLetterOf(alone), transformLetter(alone))
            << alone.toStdString();
        const QString name = alone + QStringLiteral("小明");
        ASSERT_EQ(ContactManager::indexLetterOf(name), transformLetter(name)) << name.toStdString();
    }
}

TEST(ContactInitialsTest, EveryLatinCharacterGetsTheTransformsLetter) {
    for (char16_t c = 0; c <= 0x024F; ++c) {
        for (const QString& rest :
             {QString(), QStringLiteral("mile"), QStringLiteral("\u0301x"), QStringLiteral("张")}) {
            const QString name = QChar{c} + rest;
            ASSERT_EQ(ContactManager::indexLetterOf(name), transformLetter(name))
                << int(c) << " " << name.toStdString();
        }
    }
}

// Characters read by the next one, characters without a reading and names the table
// cannot tell.
TEST(ContactInitialsTest, NamesReadByContextOrByTheTransformAlone) {
    const struct {
        const char* name;
        const char* letter;
    } cases[] = {
        {"重庆", "C"},  {"重 庆人", "C"}, {"重阳", "Z"},     {"重", "Z"},    {"沈阳", "S"},
        {"沈 阳", "S"}, {"沈从文", "S"},  {"藏文", "Z"},     {"藏宝", "C"},  {"秘鲁", "B"},
        {"秘书", "M"},  {"兙", "#"},      {"甅甅", "#"},     {"Émile", "E"}, {"ǆemo", "#"},
        {"Ｂob", "#"},  {"㐀", "Q"},      {"\u0301张", "Z"}, {"😀", "#"},     {" 张", "#"},
        {"3号", "#"},   {"", ""},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ContactManager::indexLetterOf(name), QString::fromUtf8(c.letter)) << c.name;
        EXPECT_EQ(ContactManager::indexLetterOf(name), transformLetter(name)) << c.name;
    }
}
