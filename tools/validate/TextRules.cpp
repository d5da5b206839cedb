/*
 * Reads the text catalogs and reports texts that are empty, lack a placeholder or hold a "/" where
 * it would break the line. Strings, area texts and share texts go through checkBundle(), which
 * expects a dictionary with one text per language. Stories hold lists of pages and have their own
 * loop. checkTexts() selects a resolution before the catalogs are read.
 */
#include "AreaHolder.h"
#include "CatalogFiles.h"
#include "Checks.h"
#include "Manifest.h"

namespace validate {
namespace {

const char* const kLanguages[] = {"jp", "en"};

// Both language texts of a {"jp": ..., "en": ...} dictionary; `lineBreaks` when "/" is a line break.
void checkBundle(const engine::PropertyValue& value, const std::string& file, const std::string& entry,
                 bool lineBreaks, const std::vector<std::string>& markers, Report& report) {
    for (const char* language : kLanguages) {
        const engine::PropertyValue& text = value.asMap().get(language);
        if (!text.isString()) continue;  // the catalog check reports it
        std::string where = entry + "." + language;
        // An empty text goes on to the tests below, so one that needs a placeholder gets a second
        // fault for it.
        if (text.asString().empty()) report.add(file, where, "empty text");
        if (!lineBreaks && text.asString().find('/') != std::string::npos) {
            report.add(file, where, "\"/\" would show as a line break, and this text has none");
        }
        // One occurrence anywhere in the text is enough; order and repeats aren't checked.
        for (const std::string& marker : markers) {
            if (text.asString().find(marker) == std::string::npos) {
                report.add(file, where, "placeholder " + marker + " missing");
            }
        }
    }
}

void checkStrings(Report& report) {
    const std::string file = "bundle_string.plist";
    for (const auto& [key, value] : readCatalog(file)) {
        // A key with no entry in the table gets an empty list, and so no placeholder test.
        auto markers = manifest::placeholders().find(key);
        checkBundle(value, file, key, manifest::isLineBreakText(key),
                    markers == manifest::placeholders().end() ? std::vector<std::string>() : markers->second,
                    report);
    }
}

void checkStories(Report& report) {
    const std::string file = "tutorial_str.plist";
    for (const auto& [key, story] : readCatalog(file)) {
        for (const char* language : kLanguages) {
            const engine::PropertyValue& pages = story.asMap().get(language);
            // A list without pages would pass the page loop unnoticed, so it needs its own test.
            if (pages.isVector() && pages.asVector().empty()) {
                report.add(file, key + "." + language, "the story has no pages");
            }
            for (size_t i = 0; i < pages.asVector().size(); ++i) {
                const engine::PropertyValue& page = pages.asVector()[i];
                if (!page.isString() || page.asString().empty()) {
                    // Pages count from 0: an empty second English page of the story "a" is
                    // reported as "a.en[1]".
                    report.add(file, key + "." + language + "[" + std::to_string(i) + "]",
                               "a page must be a text that is not empty");
                }
            }
        }
    }
}

// Area names are put into dialog contents ("[AREA_NAME]"), so a "/" in them would break the line;
// stage messages are the one area text in which "/" is a line break.
void checkAreaTexts(Report& report) {
    // The holder supplies the area IDs; the texts themselves are read from the plist.
    for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
        std::string file = area->getID() + ".plist";
        engine::PropertyMap map = readCatalog(file);
        // The two names sit under separate keys, so they are put into the form checkBundle()
        // takes. Its faults then read "areaName.jp" where the file's key is "areaName_jp".
        engine::PropertyMap names{{"jp", map.get("areaName_jp")}, {"en", map.get("areaName_en")}};
        checkBundle(engine::PropertyValue(names), file, "areaName", false, {}, report);
        const engine::PropertyVector& levels = map.get("levels").asVector();
        for (size_t i = 0; i < levels.size(); ++i) {
            const engine::PropertyValue& message = levels[i].asMap().get("message");
            // A stage whose message is no dictionary is passed over without a fault.
            if (!message.isMap()) continue;
            // The index counts from 0, so the first stage's Japanese message is reported as
            // "levels[0].message.jp".
            checkBundle(message, file, "levels[" + std::to_string(i) + "].message", true, {}, report);
        }
    }
}

void checkShareTexts(Report& report) {
    const std::string file = "mold_type.plist";
    for (const auto& [key, type] : readCatalog(file)) {
        const engine::PropertyValue& share = type.asMap().get("shareText");
        // A type without a share text dictionary is skipped; in the texts of one, "/" is allowed
        // as a line break.
        if (share.isMap()) checkBundle(share, file, key + ".shareText", true, {}, report);
    }
}

}  // namespace

void checkTexts(const ContentFolder& folder, Report& report) {
    folder.use(resolutions().front());
    checkStrings(report);
    checkStories(report);
    checkAreaTexts(report);
    checkShareTexts(report);
}

}  // namespace validate
