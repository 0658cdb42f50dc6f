#pragma once
#include <QString>

// The look the screens share, named for what each value is. Colours are hex texts, as
// colorHex::colorWithHexString, style sheets and rich text all take them; text sizes are in
// points, as Fonts::systemFont and a style sheet's "font-size" take them; lengths are in
// points. A value that only one view uses stays with that view.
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
// The frame of a white card on a grey page.
inline constexpr char kCardBorder[] = "#E0E0E0";
// Lines between the choices of a filter list.
inline constexpr char kFaintSeparator[] = "#EEEEEE";
// Texts and marks kept in the background: a row's value, a file's state, a badge that is off.
inline constexpr char kFaintText[] = "#AAAAAA";
// The grey of a picture's tile before it loads, of an upload's track and of a pressed link.
inline constexpr char kTileGrey[] = "#D8D8D8";
// The ground of the chat room: the room, its bars and panels, its cells.
inline constexpr char kChatBackground[] = "#F8F8FF";
// The deeper orange of a chosen tab, a page dot and an invitation's accept button.
inline constexpr char kDeepOrange[] = "#FF6801";

// A picture made from a text (a head icon) is filled with one of these, picked at random,
// and the text drawn on it in white at its own size.
inline constexpr const char* kTextPictureColours[] = {"#F6BF26", "#3BC2B5", "#5EC9F6", "#78C06E",
                                                      "#A1887E"};
inline constexpr int kTextPictureFontSize = 50;

// Text sizes, smallest first.
// The tags on a task.
inline constexpr int kTagFontSize = 11;
// Times, counts and notes beside a text.
inline constexpr int kSmallFontSize = 12;
// Captions, links and tags under or beside a text.
inline constexpr int kCaptionFontSize = 13;
// Body texts, list texts and the load-more footers.
inline constexpr int kBodyFontSize = 14;
// A row's own text, a field's text, a bar's text buttons.
inline constexpr int kRowFontSize = 15;
// Titles and names in rows, input fields, the buttons on a page.
inline constexpr int kTitleFontSize = 16;
// The main button at a page's foot, prices.
inline constexpr int kLargeFontSize = 17;
// Headlines over a page or a card.
inline constexpr int kHeadlineFontSize = 18;
// The title in the bar on top of a screen.
inline constexpr int kNavigationTitleFontSize = 20;
// The question or prompt over a step of a form.
inline constexpr int kQuestionFontSize = 20;

// The bar on top of every screen, the status bar's 20 points included, and the tab bar at
// the foot: the heights the platform's bars have.
inline constexpr int kNavigationBarHeight = 64;
inline constexpr int kTabBarHeight = 49;
// A row of a settings or account list.
inline constexpr int kRowHeight = 50;
// The rounded corners of a button.
inline constexpr int kButtonCornerRadius = 4;
// The rounded corners of tags, framed boxes and small buttons.
inline constexpr int kSmallCornerRadius = 2;
// The inset of a row's texts from the screen's edge, as a table cell has it.
inline constexpr int kRowMargin = 15;
// The inset of a case's or a team's card from the screen's edge, and the room around its
// parts.
inline constexpr int kCardMargin = 14;

// The style sheet of a filled button: a white title on `background`, rounded corners, no frame.
QString filledButtonStyle(const char* background);
}  // namespace look
