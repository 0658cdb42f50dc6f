#pragma once
#include <QString>

// The platform's string transforms (ICU transliterators).
namespace StringTransform {
// Chinese characters become their Mandarin reading in Latin letters with tone marks
// ("张三" -> "zhāng sān"); other text stays.
QString mandarinLatin(const QString& text);
// Letters lose their accents ("zhāng" -> "zhang", "Émile" -> "Emile").
QString stripDiacritics(const QString& text);
}  // namespace StringTransform
