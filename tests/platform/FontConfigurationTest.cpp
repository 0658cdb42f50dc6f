/*
 * Compares the fonts and rendering settings that fontconfig picks under the program's current
 * configuration with those picked under a freshly loaded system configuration, for a set of
 * requests. It also checks that texts in several scripts all map to real glyphs. `drawingOf` runs
 * the usual fontconfig sequence (parse, substitute, default, match), keeps only the file and
 * rendering properties, and returns them as text so two configurations compare with one string
 * equality.
 */
#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <memory>
#include <string>

#include "support/AppTest.h"

namespace {
using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// What fontconfig answers `request` with under `config`: the file and the settings the text
// engine draws with.
std::string drawingOf(FcConfig* config, const char* request) {
    // Each pattern is owned by a unique_ptr that calls FcPatternDestroy.
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(request)), FcPatternDestroy);
    // Config substitution and then default substitution must both run before FcFontMatch for the
    // match to reflect the configuration's rules.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern.get(), &result), FcPatternDestroy);
    if (!match) return "no match";
    // The comparison is narrowed to the chosen file and face index plus antialiasing, hinting,
    // subpixel, emboldening, bitmap and matrix settings; other properties may differ.
    const Pattern settings(
        FcPatternFilter(match.get(),
                        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE,
                                         FC_AUTOHINT, FC_RGBA, FC_LCD_FILTER, FC_EMBOLDEN,
                                         FC_EMBEDDED_BITMAP, FC_MATRIX, nullptr)),
        FcPatternDestroy);
    // FcNameUnparse allocates the string; it is copied into a std::string before FcStrFree.
    FcChar8* text = FcNameUnparse(settings.get());
    const std::string answer(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return answer;
}
}  // namespace

// The test programs draw through the app's font configuration, as the app does.
class FontConfigurationTest : public AppTest {};

// Against the system's own configuration (Debian's, which the app's rules were taken from).
TEST_F(FontConfigurationTest, TheAppsTextsAreDrawnAsTheSystemWouldDrawThem) {
    // A separate system configuration is loaded; `nullptr` in `drawingOf` means fontconfig's
    // current configuration.
    FcConfig* system = FcInitLoadConfigAndFonts();
    ASSERT_NE(system, nullptr);
    for (const char* request :
         {"WenQuanYi Micro Hei:pixelsize=14", "WenQuanYi Micro Hei:pixelsize=17:weight=200",
          "WenQuanYi Micro Hei:pixelsize=12:slant=100", "WenQuanYi Micro Hei:pixelsize=7",
          "WenQuanYi Micro Hei:lang=ar", "DejaVu Sans:pixelsize=6", "DejaVu Sans:pixelsize=14",
          "DejaVu Serif:pixelsize=7"}) {
        SCOPED_TRACE(request);
        EXPECT_EQ(drawingOf(nullptr, request), drawingOf(system, request));
    }
    FcConfigDestroy(system);
}

TEST_F(FontConfigurationTest, TextsOfEveryScriptFindAFont) {
    const QStringList texts{QString::fromUtf8("任务大厅 我的任务 繁體字"),
                            QString::fromUtf8("Tavik 13800138000 ¥12.50"),
                            QString::fromUtf8("façade Ünïcödé"),
                            QString::fromUtf8("Ωμέγα Привет"),
                            QString::fromUtf8("שלום مرحبا"),
                            QString::fromUtf8("✓ → © ①")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Glyph index 0 is a font's missing-glyph slot, so any zero means some character found no
        // font through fallback.
        QTextLayout layout(text, QFont("WenQuanYi Micro Hei"));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        for (const QGlyphRun& run : runs)
            for (const quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u);
    }
}
