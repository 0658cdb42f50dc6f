#pragma once

// The path by which every profile editor saves its one changed value.
inline constexpr char kProfileUpdate[] = "User/updateDetailUsrMsg";
