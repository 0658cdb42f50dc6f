/*
 * Checks a text for emoji by walking its grapheme clusters and testing the first one or two UTF-16
 * units of each cluster against fixed code ranges.
 */
#include "services/EmjoCheckTool.h"

#include <QTextBoundaryFinder>

namespace {
bool isEmoji(QStringView sequence) {
    const char16_t u0 = sequence.at(0).unicode();
    if (u0 >= 0xD800 && u0 <= 0xDBFF) {
        if (sequence.size() < 2) return false;
        const char16_t u1 = sequence.at(1).unicode();
        // This joins the surrogate pair. For example, D83D DE00 gives 0x10000 + 0x3D*0x400 + 0x200
        // = 0x1F600, which is inside the range.
        const quint32 code = 0x10000u + (quint32(u0) - 0xD800u) * 0x400u + (quint32(u1) - 0xDC00u);
        return code >= 0x1D000 && code <= 0x1F77F;
    }
    // A multi-unit cluster that does not start with a high surrogate counts only when its second
    // unit is the keycap mark; the single-unit tests below are skipped for it.
    if (sequence.size() >= 2) return sequence.at(1).unicode() == 0x20E3;
    if ((u0 >= 0x2100 && u0 <= 0x27FF) || (u0 >= 0x2B05 && u0 <= 0x2B07) ||
        (u0 >= 0x2934 && u0 <= 0x2935) || (u0 >= 0x3297 && u0 <= 0x3299))
        return true;
    switch (u0) {
        case 0x00A9:
        case 0x00AE:
        case 0x2B1B:
        case 0x2B1C:
        case 0x2B50:
        case 0x2B55:
        case 0x3030:
        case 0x303D:
            return true;
        default:
            return false;
    }
}
}  // namespace

bool EmjoCheckTool::stringContainsEmoji(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    bool found = false;
    qsizetype start = 0;
    // Every sequence is looked at, as the check has always done.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (isEmoji(QStringView(text).mid(start, end - start))) found = true;
        start = end;
    }
    return found;
}
