/*
 * Runs text through ICU transliterators: one gives the Mandarin reading in Latin letters, the
 * other strips accents. Each is built on first use in a thread and reused by that thread.
 */
#include "platform/StringTransform.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
QString transform(const char* id, const QString& text) {
    if (text.isEmpty()) return text;
    UErrorCode status = U_ZERO_ERROR;
    // Made once per transform: building a transliterator compiles its rules.
    thread_local std::unique_ptr<icu::Transliterator> han, strip;
    // Any id other than Han-Latin shares the second slot, so only the two ids used below may be
    // passed.
    std::unique_ptr<icu::Transliterator>& slot = (qstrcmp(id, "Han-Latin") == 0) ? han : strip;
    if (!slot) {
        slot.reset(icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id),
                                                       UTRANS_FORWARD, status));
        // A failed build leaves the slot empty, so this call returns the text unchanged and the
        // next call tries to build it again.
        if (U_FAILURE(status)) slot.reset();
    }
    if (!slot) return text;
    // QString and UnicodeString both hold UTF-16, so the text is handed over as its code units
    // with no conversion.
    icu::UnicodeString value(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    slot->transliterate(value);
    return QString(reinterpret_cast<const QChar*>(value.getBuffer()), value.length());
}
}  // namespace

namespace StringTransform {
QString mandarinLatin(const QString& text) {
    return transform("Han-Latin", text);
}

QString stripDiacritics(const QString& text) {
    return transform("NFD; [:Nonspacing Mark:] Remove; NFC", text);
}
}  // namespace StringTransform
