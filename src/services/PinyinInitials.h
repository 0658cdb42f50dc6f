#pragma once

// The first letter (lower case, a to z without i, u and v) of the Mandarin reading of each
// character from U+4E00 to U+9FA5, indexed by the code point minus 0x4E00.
namespace pinyinInitials {
constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;
extern const char kTable[];
}  // namespace pinyinInitials
