/*
 * Plays shots on one stage inside a job process and reports each result as a text line on the
 * descriptor `out`. Every job goes through begin, which prepares the data folder, starts the run
 * and records where the robots stand; nothing may touch the run before that. Shots then go through
 * playShot, which plays, lets the world settle and measures it. Candidates are played in forked
 * children, so the parent's run stays at the end of the prefix, while replays and naive runs carry
 * on in the same world.
 */
#include "tools/solver/StageTrial.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "DirectionUpdater.h"
#include "GameScene.h"
#include "GameStateBeforeShoot.h"
#include "StageData.h"
#include "tools/solver/ProcessPool.h"
#include "tools/solver/ShotNotation.h"

namespace solver {
namespace {

// A robot tipped by the last shot may still be on its way down: up to 3 s are waited for it to rest
// (a player would watch it too) before the next shot is aimed.
constexpr int kSettleFrames = 180;
// Frames one shot may take: the aim (a sweep is 3 s), the flight (10 s at most), a slow motion.
constexpr uint64_t kShotFrames = 60 * 40;

// The process ID keeps parallel jobs apart and the counter keeps folders within one process apart.
// IDs are reused by the system, so whatever an earlier process left under the same name is removed
// first. The result ends in a slash.
std::string freshFolder() {
    static int made = 0;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zorvel-solve-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace

// Only the folder is made here; the run does not exist until begin.
StageTrial::StageTrial(const std::string& stage, const std::string& assetsDir, uint32_t seed) {
    options_.stage = stage;
    options_.assetsDir = assetsDir;
    options_.seed = seed;
    options_.dataDir = freshFolder();
}

StageTrial::~StageTrial() {
    // Members are destroyed after this body, so without the reset the run would outlive the folder
    // it was given.
    run_.reset();
    std::filesystem::remove_all(options_.dataDir);
}

// On false, run_ tells the callers which step failed: while it is still null the folder could not
// be prepared, otherwise the reason is in run_->error().
bool StageTrial::begin(const std::string& renderer) {
    options_.renderer = renderer;
    if (!autoplay::StageAutoplay::prepareDataDir(options_.dataDir, kMolds, options_.clock)) return false;
    run_ = std::make_unique<autoplay::StageAutoplay>(options_);
    if (!run_->start()) return false;
    progress_.recordStart(run_->scene());
    return true;
}

// Ends early on a clear, or once the gun is aiming and the robots are still; still robots alone
// are not enough, as the game may be in another state. If the frames run out first, awaitAiming
// brings the run to the next aim.
void StageTrial::settle() {
    for (int i = 0; i < kSettleFrames && !run_->cleared(); ++i) {
        bool aiming = dynamic_cast<GameStateBeforeShoot*>(run_->scene()->getCurrentState());
        if (aiming && StageProgress::robotsAtRest(run_->scene())) break;
        run_->step();
    }
    run_->awaitAiming();
}

// Stars are looked up only for a clear, and the run's error is copied only when the shot did not
// play.
TrialResult StageTrial::outcome(bool played) const {
    TrialResult result;
    result.played = played;
    result.cleared = run_->cleared();
    result.molds = run_->moldsUsed();
    result.playTime = run_->playTime();
    result.frames = run_->frames();
    Progress progress = progress_.measure(run_->scene());
    result.robotsLeft = progress.robotsLeft;
    result.advance = progress.advance;
    result.key = progress.key;
    if (result.cleared) result.stars = run_->scene()->getStage()->getStarByUseNum(result.molds);
    if (!played) result.error = run_->error();
    return result;
}

TrialResult StageTrial::playShot(const autoplay::Shot& shot) {
    // The limit is set on a copy, so the caller's shot stays as given. It is 60 * 40 = 2400
    // frames.
    autoplay::Shot limited = shot;
    limited.frameLimit = kShotFrames;
    if (!run_->play(limited)) return outcome(false);
    if (!run_->cleared()) settle();
    return outcome(true);
}

void StageTrial::inspect(int out) {
    if (!begin()) {
        ProcessPool::writeLine(out,
                               "E " + (run_ ? run_->error() : std::string("cannot write the data folder")));
        return;
    }
    StageData* stage = run_->scene()->getStage();
    std::ostringstream line;
    Progress start = progress_.measure(run_->scene());
    // The order must match parseFacts. The flags are written as 0 or 1, and the key goes last.
    line << "F " << !stage->getDisableJet() << ' ' << stage->getIsTutorial() << ' ' << start.robotsLeft << ' '
         << StageProgress::movers(run_->scene()) << ' ' << start.key;
    ProcessPool::writeLine(out, line.str());
}

// The tag is read but not checked, so the caller has to tell an "F" line from an "E" line first.
StageFacts StageTrial::parseFacts(const std::string& line) {
    StageFacts facts;
    std::istringstream in(line);
    std::string tag;
    in >> tag >> facts.jet >> facts.tutorial >> facts.robots >> facts.movers >> facts.startKey;
    return facts;
}

void StageTrial::tryShots(const std::vector<autoplay::Shot>& prefix,
                          const std::vector<autoplay::Shot>& candidates, int out) {
    if (!begin()) {
        ProcessPool::writeLine(out,
                               "E " + (run_ ? run_->error() : std::string("cannot write the data folder")));
        return;
    }
    for (const autoplay::Shot& shot : prefix) {
        TrialResult result = playShot(shot);
        // A prefix that already clears the stage leaves nothing to try the candidates on, so it is
        // reported like one that fails.
        if (!result.played || result.cleared) {
            ProcessPool::writeLine(out,
                                   "E the shots before the candidates do not play through: " + result.error);
            return;
        }
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        // The child plays on its own copy of the world and writes its own line; `index` ties that
        // line to its candidate.
        bool ended = ProcessPool::runChild([&] {
            TrialResult result = playShot(candidates[i]);
            result.index = static_cast<int>(i);
            ProcessPool::writeLine(out, result.line());
        });
        // A child that died cannot be relied on to report, so the parent writes a line in its
        // place and goes on with the next candidate.
        if (!ended) {
            TrialResult crashed;
            crashed.index = static_cast<int>(i);
            crashed.error = "the trial process crashed";
            ProcessPool::writeLine(out, crashed.line());
        }
    }
}

void StageTrial::replay(const std::vector<autoplay::Shot>& shots, const std::string& scriptFile,
                        const std::string& pictureFile, int out) {
    if (!begin("software")) {
        ProcessPool::writeLine(out,
                               "E " + (run_ ? run_->error() : std::string("cannot write the data folder")));
        return;
    }
    // Gives the result line a value even when `shots` is empty.
    TrialResult result = outcome(true);
    for (const autoplay::Shot& shot : shots) {
        result = playShot(shot);
        if (!result.played || result.cleared) break;
    }
    // Written after a failed shot too; the script then holds the touches up to that point.
    std::ofstream(scriptFile) << run_->inputScript();
    if (!run_->savePicture(pictureFile)) result.error = run_->error();
    ProcessPool::writeLine(out, result.line());
}

void StageTrial::playNaively(uint32_t runSeed, int maxShots, int out) {
    if (!begin()) {
        ProcessPool::writeLine(out,
                               "E " + (run_ ? run_->error() : std::string("cannot write the data folder")));
        return;
    }
    // Seeded by the run alone, so the same runSeed draws the same waits and choices again.
    std::mt19937 random(runSeed);
    bool jet = !run_->scene()->getStage()->getDisableJet();
    TrialResult result = outcome(true);
    for (int shot = 0; shot < maxShots && result.played && !result.cleared; ++shot) {
        // A press anywhere in one sweep of the gun (3 s there and back).
        for (uint32_t wait = random() % 180; wait > 0; --wait) run_->step();
        // Robots can still fall during the random wait, so the stage may be cleared before this
        // press.
        if (!run_->awaitAiming() || run_->cleared()) break;
        // The shot takes the degree the gun has reached by now, rounded to a whole one; the random
        // wait is what makes it random.
        int degree = static_cast<int>(std::lround(run_->scene()->directionUpdater->getDegree()));
        // Every other shot on average uses the second touch the stage offers: where the jet is allowed,
        // a tap in flight, then a press at a random time of the arrow's turn (4 degrees a frame) and
        // the finger kept down; elsewhere the finger kept down through the flight.
        bool second = random() % 2 == 1;
        // Both numbers are drawn even for shots that do not use them, so each shot takes the same
        // count from the generator. The jet opens after 5 to 40 frames, and the arrow is a
        // multiple of 4 from 0 to 356.
        int jetAfter = 5 + static_cast<int>(random() % 36);
        int arrow = 4 * static_cast<int>(random() % 90);
        autoplay::Shot pressed = !second ? plainShot(degree)
                                 : jet   ? jetShot(degree, arrow, jetAfter, true)
                                         : heldShot(degree);
        result = playShot(pressed);
    }
    // Measured afresh instead of reusing `result`, so a clear that came during the last wait is
    // counted.
    ProcessPool::writeLine(out, outcome(result.played).line());
}

}  // namespace solver
