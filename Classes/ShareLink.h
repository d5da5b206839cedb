#pragma once

// The game's web page, appended to every shared text. The studio's own page replaces the host once
// it exists; the path stays.
inline constexpr const char* kShareLink = "https://www.example.com/zorvel";
