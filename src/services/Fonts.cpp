/*
 * Builds fonts sized in pixels, the bold one made from the plain one.
 */
#include "services/Fonts.h"

namespace Fonts {
QFont systemFont(int size) {
    QFont font;
    font.setPixelSize(size);
    return font;
}

QFont boldSystemFont(int size) {
    QFont font = systemFont(size);
    font.setBold(true);
    return font;
}
}  // namespace Fonts
