/*
 * Finds the language through a replaceable function, or from the locale variables when none is
 * set. Nothing is cached, so each call asks again.
 */
#include "engine/core/Device.h"

#include <cstdlib>
#include <string>

namespace engine {
namespace {

std::function<Language()>& provider() {
    static std::function<Language()> current;
    return current;
}

Language languageFromLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is not empty decides, even if a later one differs: LC_ALL "C"
        // with LANG "ja_JP" gives English. Only a leading "ja" counts as Japanese.
        if (value && *value)
            return std::string(value).rfind("ja", 0) == 0 ? Language::Japanese : Language::English;
    }
    return Language::English;
}

}  // namespace

Language Device::getLanguage() {
    return provider() ? provider()() : languageFromLocale();
}

void Device::setLanguageProvider(std::function<Language()> languageProvider) {
    provider() = std::move(languageProvider);
}

void Device::setLanguage(Language language) {
    provider() = [language] { return language; };
}

}  // namespace engine
