/*
 * Replaces fontconfig's current configuration with one parsed from an XML text held in memory, so
 * the system's configuration files are not read. The text names the usual font folders and caches.
 * It rejects package-manager temporary files and every non-scalable font. It appends slight
 * hinting, antialiasing and the default LCD filter to each request, and gives a request without a
 * generic family sans-serif as its last fallback. It shears or emboldens a font that lacks the
 * asked-for slant or weight.
 */
#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace {
// The system's font folders, caches and rejected files, and the rules of its configuration
// that change how a font the app meets is chosen or drawn.
constexpr const char* kConfiguration = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <selectfont>
    <rejectfont>
      <glob>*.dpkg-tmp</glob>
      <glob>*.dpkg-new</glob>
      <pattern><patelt name="scalable"><bool>false</bool></patelt></pattern>
    </rejectfont>
  </selectfont>
  <match target="pattern">
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias>
    <family>sans-serif</family>
    <prefer><family>Noto Sans</family><family>DejaVu Sans</family></prefer>
  </alias>
  <alias>
    <family>serif</family>
    <prefer><family>Noto Serif</family><family>DejaVu Serif</family></prefer>
  </alias>
  <alias>
    <family>monospace</family>
    <prefer><family>Noto Sans Mono</family><family>DejaVu Sans Mono</family></prefer>
  </alias>
  <match target="font">
    <test name="family"><string>WenQuanYi Micro Hei</string></test>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Serif</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans Mono</string></test>
    <test compare="less" name="pixelsize"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times><name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";
}  // namespace

namespace FontConfiguration {
bool install() {
    // A fresh, empty configuration; when it cannot be made, false is returned and the current
    // configuration is untouched.
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    // The steps run in order and && stops at the first failure. The XML is parsed first, with
    // FcTrue asking fontconfig to report errors in it. The font set is then built from the folders
    // and caches. Only after both is the configuration made current, so a half-built one is never
    // installed.
    const bool ready = FcConfigParseAndLoadFromMemory(
                           config, reinterpret_cast<const FcChar8*>(kConfiguration), FcTrue) &&
                       FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    // The library keeps its own reference to the current configuration.
    FcConfigDestroy(config);
    // True only when all three steps succeeded; the local reference is released on both paths, so
    // a configuration that failed is freed and the earlier one stays current.
    return ready;
}
}  // namespace FontConfiguration
