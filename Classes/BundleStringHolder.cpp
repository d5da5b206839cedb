/*
 * Loads the whole text catalog at the first getInstance and answers lookups from memory
 * afterwards. BundleString picks the language at each lookup, so a language change needs no
 * reload.
 */
#include "BundleStringHolder.h"

#include "CatalogReader.h"

namespace {

std::unique_ptr<BundleStringHolder> instance;

}  // namespace

BundleStringHolder* BundleStringHolder::getInstance() {
    if (!instance) instance.reset(new BundleStringHolder());
    return instance.get();
}

void BundleStringHolder::resetForTesting() {
    instance.reset();
}

BundleStringHolder::BundleStringHolder() {
    engine::PropertyValue root;
    // After a failed load the catalog stays empty, and each lookup then reports its key and
    // returns "".
    if (!CatalogReader::readFile(kFileName, engine::PlistRoot::Map, root)) return;
    const engine::PropertyMap& entries = root.asMap();
    for (const auto& [key, value] : entries) {
        auto text = std::make_unique<BundleString>();
        if (!value.isMap() || !text->init(&value.asMap())) {
            CatalogReader::reportIn(kFileName, "text \"" + key + "\" needs the strings \"jp\" and \"en\"");
        }
        // Stored even after a report, so a text with one language missing can still be read in the
        // other.
        strings[key] = std::move(text);
    }
}

std::string BundleStringHolder::getString(const std::string& key) const {
    auto found = strings.find(key);
    if (found != strings.end()) return found->second->getString();
    CatalogReader::reportIn(kFileName, "no text under the key \"" + key + "\"");
    return {};
}
