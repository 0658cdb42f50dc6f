#pragma once
#include <QString>

// The names of the values the app keeps in UserDefaults and of the notifications it posts.
// The texts are what the preferences file and every observer already use; change none.
namespace StoredKey {
inline constexpr char kUserID[] = "userID";
inline constexpr char kUserAccount[] = "userAccount";
// The name the profile last showed, put into team invitations.
inline constexpr char kUserName[] = "userName";
inline constexpr char kIsOnline[] = "isOnline";
// The role code; read it through Role.
inline constexpr char kType[] = "type";
inline constexpr char kCompId[] = "compId";
inline constexpr char kNetStatus[] = "kNetStatus";
inline constexpr char kChannelID[] = "ChannelID";
inline constexpr char kColorEggCount[] = "ColorEggCount";
inline constexpr char kLatitude[] = "Latitude";
inline constexpr char kLongitude[] = "Longitude";
inline constexpr char kAddress[] = "Address";
inline constexpr char kShortAddress[] = "ShortAddress";
inline constexpr char kCityName[] = "CityName";
inline constexpr char kCityID[] = "CityID";
inline constexpr char kIsInBussinessCycle[] = "IsInBussinessCycle";
inline constexpr char kCityRequestDateStr[] = "cityRequestDateStr";
// The address the back end gave for pictures, put in front of their stored names.
inline constexpr char kImgURLHeader[] = "ImgURLHeader";
inline constexpr char kWebKitCacheModelPreferenceKey[] = "WebKitCacheModelPreferenceKey";
inline constexpr char kWebKitDiskImageCacheEnabled[] = "WebKitDiskImageCacheEnabled";
inline constexpr char kWebKitOfflineWebApplicationCacheEnable[] =
    "WebKitOfflineWebApplicationCacheEnable";
}  // namespace StoredKey

// The one reader of those values: the stored text of `key` (a null text when it is absent)
// and that text as a whole number (0 when it is none).
QString storedText(const char* key);
qint64 storedInteger(const char* key);

namespace NotificationName {
inline constexpr char kChangeRoot[] = "ChangeRoot";
inline constexpr char kDismissView[] = "dismissView";
inline constexpr char kMissionRefreshNoti[] = "MissionRefreshNoti";
inline constexpr char kRedFlagNoti[] = "RedFlagNoti";
inline constexpr char kMessageUnreadState[] = "MessageUnreadState";
inline constexpr char kLocationResult[] = "LocationResult";
inline constexpr char kBussinessCycle[] = "BussinessCycle";
inline constexpr char kPassWordChangeSuccess[] = "PassWordChangeSuccess";
inline constexpr char kLinkAccess[] = "LinkAccess";
// Posted just before the screens give way to the sign-in screen, the session ended: a screen
// keeps there what the user would otherwise lose with it.
inline constexpr char kLeavingForSignIn[] = "LeavingForSignIn";
}  // namespace NotificationName
