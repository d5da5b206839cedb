#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/autoplay/StageAutoplay.h"
#include "tools/solver/StageProgress.h"
#include "tools/solver/TrialResult.h"

namespace solver {

// What a stage offers the search, read from the stage itself.
struct StageFacts {
    bool jet = false;  // the jet can be opened in flight (then the finger sticks only after a jet)
    bool tutorial = false;
    int robots = 0;
    int movers = 0;        // kinematic bodies and motors: the world moves while the gun sweeps
    std::string startKey;  // the robots' start position (see Progress::key)
};

// The work of one job process on one stage: a run from the stage's start, in a data folder of its own.
// Each candidate shot is tried in a process forked from the run where it stands, so a sequence's
// shared beginning is played once per job and every candidate starts from exactly the same world.
class StageTrial {
public:
    StageTrial(const std::string& stage, const std::string& assetsDir, uint32_t seed);
    ~StageTrial();
    StageTrial(const StageTrial&) = delete;
    StageTrial& operator=(const StageTrial&) = delete;

    // "F jet tutorial robots movers key" or "E reason".
    void inspect(int out);
    // After `prefix`, each candidate in turn: one "R" line each (see TrialResult), or one "E" line when
    // the prefix cannot be played.
    void tryShots(const std::vector<autoplay::Shot>& prefix, const std::vector<autoplay::Shot>& candidates,
                  int out);
    // Plays `shots` drawn on the software renderer and writes the touches to `scriptFile` and the last
    // frame to `pictureFile`; one "R" line.
    void replay(const std::vector<autoplay::Shot>& shots, const std::string& scriptFile,
                const std::string& pictureFile, int out);
    // A naive player: each press at a random time (the gun's sweep; on every other shot on average the
    // jet's opening and its arrow, or a held finger), up to `maxShots` shots; one "R" line.
    void playNaively(uint32_t runSeed, int maxShots, int out);

    static StageFacts parseFacts(const std::string& line);
    // The molds each run is given: more than any search plays.
    static constexpr int kMolds = 50;  // the most a player can hold

private:
    bool begin(const std::string& renderer = "");
    // One shot, then the world is let settle (see settle); the result is as it stands then.
    TrialResult playShot(const autoplay::Shot& shot);
    void settle();
    TrialResult outcome(bool played) const;

    autoplay::AutoplayOptions options_;
    std::unique_ptr<autoplay::StageAutoplay> run_;
    StageProgress progress_;
};

}  // namespace solver
