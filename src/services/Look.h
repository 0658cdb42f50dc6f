#pragma once

// The look the screens share, named for what each value is. Colours are hex texts, as
// colorHex::colorWithHexString, style sheets and rich text all take them; a colour that
// only one view uses stays with that view.
namespace look {
// The brand colour: navigation bars, active buttons, prices, chosen items.
inline constexpr char kBrandOrange[] = "#FF7403";
inline constexpr char kWhite[] = "#FFFFFF";
// The grey behind lists and pages.
inline constexpr char kPageBackground[] = "#F0F0F0";
// Panels and bars set off from a page.
inline constexpr char kPanelBackground[] = "#F5F5F5";
inline constexpr char kPaleBackground[] = "#FAFAFA";
// A chosen row of a list.
inline constexpr char kChosenBackground[] = "#EFEFEF";

// Texts, darkest first.
inline constexpr char kDarkText[] = "#323232";
inline constexpr char kTitleText[] = "#404040";
inline constexpr char kStrongText[] = "#444444";
inline constexpr char kBodyText[] = "#545454";
inline constexpr char kGreyText[] = "#646464";
inline constexpr char kCaptionText[] = "#808080";
inline constexpr char kLightGreyText[] = "#909090";
// Warnings and failed states.
inline constexpr char kWarningRed[] = "#FF0000";
// Links and marked counts in texts.
inline constexpr char kLinkBlue[] = "#15B1FF";
// The system's action blue (alert buttons).
inline constexpr char kSystemBlue[] = "#007AFF";

// Lines between rows and around fields.
inline constexpr char kSeparator[] = "#D4D4D4";
inline constexpr char kLightSeparator[] = "#DDDDDD";
inline constexpr char kCellSeparator[] = "#E8E8E8";
// A button that cannot be tapped yet.
inline constexpr char kDisabledButton[] = "#CECECE";
}  // namespace look
