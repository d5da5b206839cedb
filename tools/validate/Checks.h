#pragma once
#include "ContentFolder.h"
#include "Report.h"

// The checks of the content, one concept each. Every check reads the folder through the game's and
// the engine's own loaders and files what it finds in the report as "<file>: <entry>: <reason>";
// checks where resolution matters look at HD and SD both.
namespace validate {

// Every catalog loads through the game's holders without a content error, and every text, story
// and enemy kind the game asks for is there in both languages.
void checkCatalogs(const ContentFolder& folder, Report& report);
// "/" only where it is a line break; placeholders kept; no empty texts or stories without pages.
void checkTexts(const ContentFolder& folder, Report& report);
// IDs, keys and names unique and free of the separators the game splits on; stage links name stages.
void checkNames(const ContentFolder& folder, Report& report);
// Every listed stage has its file; each loads into a fresh world and keeps the stage rules.
void checkStages(const ContentFolder& folder, Report& report);
// A player who earns every star there is opens every stage and area; a new player can start only
// tutorial stages.
void checkReachability(const ContentFolder& folder, Report& report);
// Every frame a screen shows is in an atlas that screen loads.
void checkScreenFrames(const ContentFolder& folder, Report& report);
// Both resolutions' atlases hold the same frames at the same size in points.
void checkResolutions(const ContentFolder& folder, Report& report);
// Frames drawn by one batch share its texture: the friend batch and each enemy kind's batch.
void checkBatches(const ContentFolder& folder, Report& report);
// Loose pictures (backgrounds, help and share pictures, the dialog frame) and picture sizes.
void checkPictures(const ContentFolder& folder, Report& report);
// The bitmap fonts with their pages, and the TrueType font.
void checkFonts(const ContentFolder& folder, Report& report);
// The music file.
void checkMusic(const ContentFolder& folder, Report& report);
// The armature export, the title tree layout and the particle lists.
void checkEffects(const ContentFolder& folder, Report& report);
// The body-shape catalog "parts.plist".
void checkBodyShapes(const ContentFolder& folder, Report& report);

// All of the above.
void checkAll(const ContentFolder& folder, Report& report);

}  // namespace validate
