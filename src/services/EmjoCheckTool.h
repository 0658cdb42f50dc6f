#pragma once
#include <QString>

// Refuses emoji in names, addresses, passwords and form fields.
class EmjoCheckTool {
public:
    // Whether any user-perceived character of the text is an emoji: a supplementary
    // character from U+1D000 to U+1F77F, a character followed by the keycap mark U+20E3,
    // or one of the symbol ranges and marks that phones offer on their emoji keyboard.
    static bool stringContainsEmoji(const QString& text);
};
