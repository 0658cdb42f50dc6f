#pragma once

// What the person knows the app by on every window of the process, a refusal to start
// included: its name, as its own texts call it, and its picture.
namespace AppIdentity {
inline constexpr const char* kName = "Tavik";
// Gives the application its name and its windows' icon; once the application is made.
void install();
}  // namespace AppIdentity
