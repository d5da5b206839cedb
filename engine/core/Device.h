#pragma once
#include <functional>

namespace engine {

enum class Language { Japanese, English };

// What the platform says about the device. The language is asked anew each time, so a change of the
// device language (or the desktop runner's toggle key) shows in the next text picked.
class Device {
public:
    static Language getLanguage();
    // Replaces how the language is found; an empty function restores the default (the locale).
    static void setLanguageProvider(std::function<Language()> provider);
    static void setLanguage(Language language);  // a fixed answer, for the runner and tests
};

}  // namespace engine
