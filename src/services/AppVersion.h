#pragma once

// The version of this release as the user sees it.
namespace AppVersion {
inline constexpr const char* kShortVersion = "3.0";
}  // namespace AppVersion
