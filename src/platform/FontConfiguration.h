#pragma once

// The font configuration the app's texts are drawn with: the machine's font folders and
// caches as the system's configuration names them, and only the rules that decide how the
// app's texts look (antialiasing, slight hinting, the default LCD filter, no hinting for
// WenQuanYi Micro Hei or for DejaVu below 7.5 pixels, synthetic bold and oblique, the generic
// families, no bitmap fonts). The system's configuration spreads these over some seventy
// files (and a folder of templates) that fontconfig reads and matches against every font
// before the first text; this one is read from memory. Every font of the machine stays
// available, so a character the app's font lacks still finds one that has it.
namespace FontConfiguration {
// Makes this configuration the current one; call before the first text is measured or
// drawn. Returns false (and leaves the system's configuration in place) when it cannot.
bool install();
}  // namespace FontConfiguration
