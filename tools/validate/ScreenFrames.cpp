/*
 * Checks, per resolution and per screen of the manifest, that the frames a screen shows are in the
 * atlases it loads. checkScreen() joins the fixed frames with those catalogFrames() gathers from
 * texts, mold types and areas, then looks them all up in one AtlasSet. The source of a name
 * travels with it in NamedFrame, so the fault can say which catalog to open.
 */
#include "AreaHolder.h"
#include "AtlasSet.h"
#include "BundleStringHolder.h"
#include "Checks.h"
#include "Manifest.h"
#include "MoldTypeHolder.h"
#include "engine/core/Device.h"
#include "engine/core/LogCapture.h"

namespace validate {
namespace {

// A frame named by a text ("logo", "share_twitter_btn"), in both languages.
std::vector<std::string> localizedFrames(const std::string& key) {
    std::vector<std::string> frames;
    for (engine::Language language : {engine::Language::Japanese, engine::Language::English}) {
        // The language is state of the whole device, so it has to be set before the text is
        // fetched.
        engine::Device::setLanguage(language);
        frames.push_back(BundleStringHolder::getInstance()->getString(key));
    }
    engine::Device::setLanguageProvider({});
    return frames;
}

struct NamedFrame {
    std::string frame;
    std::string namedBy;  // who asks for it, for the report
};

// What the screen shows beyond its fixed frames: pictures named by catalogs and texts.
std::vector<NamedFrame> catalogFrames(const std::string& screen) {
    std::vector<NamedFrame> frames;
    auto add = [&](const std::string& frame, const std::string& namedBy) {
        // An empty name asks for no picture and is dropped before the lookup.
        if (!frame.empty()) frames.push_back({frame, namedBy});
    };
    // Screens are matched by their exact manifest name. One renamed there but not here would lose
    // its catalog frames from the check without any fault.
    if (screen == "launch") {
        for (const std::string& frame : localizedFrames("logo")) add(frame, "bundle_string.plist logo");
    }
    if (screen == "title" || screen == "stage") {
        for (const std::string& frame : localizedFrames("share_twitter_btn")) {
            add(frame, "bundle_string.plist share_twitter_btn");
        }
        for (const auto& [key, type] : MoldTypeHolder::getInstance()->getTypes()) {
            add(type->getFileName(), "mold_type.plist " + key);
        }
    }
    // "stage" matches this test and the one before it, so it gets the share buttons, the molds and
    // the area icons. An area with the ID "area1" asks for "stageicon_area1.png".
    if (screen == "stage select" || screen == "stage") {
        for (AreaData* area : AreaHolder::getInstance()->getAreas()) {
            add("stageicon_" + area->getID() + ".png", area->getID() + ".plist");
        }
    }
    return frames;
}

void checkScreen(const ContentFolder& folder, const manifest::Screen& screen, const Resolution& resolution,
                 Report& report) {
    folder.use(resolution);
    std::vector<NamedFrame> frames;
    for (const std::string& frame : screen.frames) frames.push_back({frame, "the game"});
    {
        // The capture ends with this block, so it doesn't cover the atlas loading below.
        engine::LogCapture loading;  // content errors of the catalogs are the catalog check's
        std::vector<NamedFrame> named = catalogFrames(screen.name);
        frames.insert(frames.end(), named.begin(), named.end());
    }
    AtlasSet set(folder, screen.atlases, resolution, report);
    for (const NamedFrame& frame : frames) {
        if (set.has(frame.frame)) continue;
        // The resolution folder is part of the fault, so a frame missing at both resolutions is
        // reported for each. When both languages name the same missing frame, the two faults are
        // equal and the report keeps one.
        report.add(resolution.folder + "/*.plist", frame.frame,
                   "the " + screen.name + " screen shows it (named by " + frame.namedBy +
                       "), but none of the atlases it loads has it: " + set.names());
    }
}

}  // namespace

void checkScreenFrames(const ContentFolder& folder, Report& report) {
    for (const Resolution& resolution : resolutions()) {
        for (const manifest::Screen& screen : manifest::screens())
            checkScreen(folder, screen, resolution, report);
    }
}

}  // namespace validate
