/*
 * Runs the content checks one after another on the same folder and report; none returns a verdict,
 * so faults found early do not stop the later checks.
 */
#include "Checks.h"

namespace validate {

void checkAll(const ContentFolder& folder, Report& report) {
    checkCatalogs(folder, report);
    checkTexts(folder, report);
    checkNames(folder, report);
    checkBodyShapes(folder, report);
    checkStages(folder, report);
    checkReachability(folder, report);
    checkScreenFrames(folder, report);
    checkResolutions(folder, report);
    checkBatches(folder, report);
    checkPictures(folder, report);
    checkFonts(folder, report);
    checkMusic(folder, report);
    checkEffects(folder, report);
}

}  // namespace validate
