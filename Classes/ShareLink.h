#pragma once

// The game's web page, linked from every share.
constexpr const char* kShareLink = "https://www.example.com/zorvel";
