// The runner started headless on the physics scene and with the frame-time overlay: what a level
// designer sees and what the keys of an input script do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "RunnerProcess.h"

namespace {

namespace fs = std::filesystem;

struct Color {
    int r, g, b;
};

// Box2D's debug colours of static and dynamic bodies' outlines, and of touching contacts.
constexpr Color kStaticOutline{128, 230, 128};
// Box2D draws awake dynamic bodies in 0.9, 0.7, 0.7, which times 255 rounds to 230, 179, 179.
// Sleeping bodies get another colour, so pictures compared with this one must be taken while the
// bodies are still awake.
constexpr Color kDynamicOutline{230, 179, 179};
constexpr Color kContact{255, 217, 51};

// Gives each test a temporary folder for its scene files, input scripts and screenshots. A test
// writes its inputs with write(), starts the runner with run(), and then measures the saved
// picture with countNear(), brightness() or forEachPixelPair(). The pictures go away with the
// folder in TearDown, so they must be read within the test.
class PhysicsSceneRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing pictures.
        dir_ = fs::temp_directory_path() / ("zorvel-physics-run-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

    // The runner headless with `extra` arguments, `frames` frames, keeping the last as "<shot>.png".
    RunnerResult run(std::vector<std::string> extra, int frames, const std::string& shot) {
        std::vector<std::string> arguments = {"--headless",       "--renderer",           "software",
                                              "--frames",         std::to_string(frames), "--screenshot",
                                              path(shot + ".png")};
        // The caller's arguments follow the common ones, so each test names only what is special
        // to it.
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return runRunner(arguments);
    }

    // Calls `visit` with the RGBA bytes of each pixel of the picture in the rows `fromRow`..`toRow`
    // (top first; -1 for the last).
    static void forEachPixel(const std::string& picture, int fromRow, int toRow,
                             const std::function<void(const uint8_t*)>& visit) {
        SDL_Surface* rgba = loadRgba(picture);
        // loadRgba has already failed the test for a picture it cannot read. No pixel is visited
        // then, so countNear and brightness both return 0.
        if (!rgba) return;
        // Rows past the end are cut off: in a picture of 1136 rows both -1 and 2000 give 1135.
        int last = toRow < 0 ? rgba->h - 1 : std::min(toRow, rgba->h - 1);
        for (int y = fromRow; y <= last; ++y) {
            // pitch is the length of a row in bytes and may be more than 4 * w because of padding,
            // so rows are found with it and not with the width.
            const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) visit(row + 4 * x);
        }
        SDL_FreeSurface(rgba);
    }

    // The picture as RGBA bytes (the caller frees it); null, failing the test, when it cannot be read.
    static SDL_Surface* loadRgba(const std::string& picture) {
        SDL_Surface* loaded = IMG_Load(picture.c_str());
        if (!loaded) {
            ADD_FAILURE() << "cannot read " << picture;
            return nullptr;
        }
        // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order. The
        // callers rely on this when they read p[0] as red.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    // Calls `visit` with the position and the RGBA bytes of each pixel of two pictures of one size.
    static void forEachPixelPair(const std::string& first, const std::string& second,
                                 const std::function<void(int, int, const uint8_t*, const uint8_t*)>& visit) {
        SDL_Surface* a = loadRgba(first);
        SDL_Surface* b = loadRgba(second);
        // One pair of loop bounds serves both pictures, so a different size would read outside the
        // smaller one. A picture that failed to load ends in the same failure branch.
        if (a && b && a->w == b->w && a->h == b->h) {
            for (int y = 0; y < a->h; ++y) {
                const uint8_t* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
                const uint8_t* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
                for (int x = 0; x < a->w; ++x) visit(x, y, rowA + 4 * x, rowB + 4 * x);
            }
        } else {
            ADD_FAILURE() << "cannot compare " << first << " with " << second;
        }
        // SDL_FreeSurface ignores null, so both calls are fine when only one picture was loaded.
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }

    // Pixels of the picture within a few steps of `color` on every channel.
    static int countNear(const std::string& picture, Color color) {
        // For the static outline's red of 128 this accepts 122 to 134.
        constexpr int kTolerance = 6;
        int count = 0;
        forEachPixel(picture, 0, -1, [&](const uint8_t* p) {
            // The condition adds 1 for a match and 0 otherwise. All three channels must be near;
            // alpha is not looked at.
            count += std::abs(p[0] - color.r) <= kTolerance && std::abs(p[1] - color.g) <= kTolerance &&
                     std::abs(p[2] - color.b) <= kTolerance;
        });
        return count;
    }

    // The mean of every channel of the rows `fromRow`..`toRow` (top first), 0..255.
    static double brightness(const std::string& picture, int fromRow, int toRow) {
        double sum = 0;
        int pixels = 0;
        forEachPixel(picture, fromRow, toRow, [&](const uint8_t* p) {
            // A pixel of 30, 60, 90 adds 60.
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++pixels;
        });
        // With no pixels visited the result is 0 instead of a division by zero.
        return pixels ? sum / pixels : 0;
    }

    fs::path dir_;
};

TEST_F(PhysicsSceneRunTest, StartsHeadlessWithTheDebugViewOverTheStage) {
    // The D key at frame 0 hides the debug view, so the two runs differ only in that and the
    // stage's own pixels can be told from the outlines.
    write("hide.txt", "0 key D\n");
    RunnerResult shown = run({"--scene", "physics", "--stage", "area1-4"}, 3, "shown");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    RunnerResult hidden =
        run({"--scene", "physics", "--stage", "area1-4", "--input", path("hide.txt")}, 3, "hidden");
    ASSERT_EQ(hidden.exitCode, 0) << hidden.output;
    EXPECT_NE(hidden.output.find("physics: debug view hidden"), std::string::npos) << hidden.output;

    // The walls' outlines, the robots' (awake at the start) and the contacts of what rests on them.
    for (auto [name, color, least] :
         {std::tuple{"static", kStaticOutline, 2000}, std::tuple{"dynamic", kDynamicOutline, 200},
          std::tuple{"contact", kContact, 20}}) {
        SCOPED_TRACE(name);
        int withView = countNear(path("shown.png"), color);
        int without = countNear(path("hidden.png"), color);
        EXPECT_GT(withView, least);
        // The stage's art may hold some pixels of the same colour, so the view must add clearly
        // more than those. For the static outlines, 300 such pixels in the hidden picture would
        // require more than 4 * 300 + 1000 = 2200 in the shown one.
        EXPECT_GT(withView, 4 * without + least / 2);
    }
}

// Two fixed blocks, one above the other, and (when `joined`) a distance joint between their centres.
std::string blocksScene(bool joined) {
    // Type 0 is a static body, so the blocks stay where they are placed and the pictures do not
    // depend on the frame they are taken at.
    auto block = [](const char* name, float y) {
        return std::string(R"({"name": ")") + name + R"(", "type": 0, "position": {"x": 1.6, "y": )" +
               std::to_string(y) +
               R"(}, "fixture": [{"polygon": {"vertices": {"x": [-0.1, 0.1, 0.1, -0.1], "y": [-0.1, -0.1, 0.1, 0.1]}}}]})";
    };
    // bodyA and bodyB are positions in the body list below. The length of 1.5 matches the distance
    // between the blocks, 3.5 - 2.0.
    std::string joint =
        R"({"type": "distance", "bodyA": 0, "bodyB": 1, "anchorA": 0, "anchorB": 0, "length": 1.5})";
    // Without the joint the list is still there but empty, so the two scenes differ in nothing
    // else.
    return R"({"gravity": {"x": 0, "y": -10}, "body": [)" + block("top", 3.5f) + ", " +
           block("bottom", 2.0f) + R"(], "joint": [)" + (joined ? joint : "") + "]}";
}

TEST_F(PhysicsSceneRunTest, TheDebugViewDrawsJointsAndCentresOfMass) {
    write("joined.json", blocksScene(true));
    write("apart.json", blocksScene(false));
    write("hide.txt", "0 key D\n");
    // Joined against apart isolates the joint's line; joined against hidden isolates the red axes.
    ASSERT_EQ(run({"--rube", path("joined.json")}, 3, "joined").exitCode, 0);
    ASSERT_EQ(run({"--rube", path("apart.json")}, 3, "apart").exitCode, 0);
    ASSERT_EQ(run({"--rube", path("joined.json"), "--input", path("hide.txt")}, 3, "hidden").exitCode, 0);

    // The joint is a line between the blocks' centres: 1.5 m, 300 pixels down the middle of the frame.
    int differing = 0, left = 640, right = 0;
    forEachPixelPair(path("joined.png"), path("apart.png"),
                     [&](int x, int, const uint8_t* a, const uint8_t* b) {
                         // Small differences, below 30 summed over the three channels, are not
                         // counted.
                         if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 30)
                             return;
                         ++differing;
                         left = std::min(left, x);
                         right = std::max(right, x);
                     });
    // This check has to stand beside the two below. If nothing differed, left would still be 640
    // and right 0, and both of those would pass.
    EXPECT_GT(differing, 300);
    // With 300 pixels for 1.5 m, a metre is 200 pixels, so the blocks at x = 1.6 lie at pixel 320.
    // The line may stray 20 pixels to either side.
    EXPECT_GE(left, 300);
    EXPECT_LE(right, 340);
    // Each body's centre of mass shows a red axis.
    EXPECT_GT(countNear(path("joined.png"), Color{255, 0, 0}),
              countNear(path("hidden.png"), Color{255, 0, 0}) + 20);
}

TEST_F(PhysicsSceneRunTest, OpensAnySceneFileInTheFirstStagesFrame) {
    // The stage is copied under another name into the test's folder, so it is opened by its path
    // and not as one of the known stages.
    fs::copy_file(fs::path(ZORVEL_SOURCE_DIR) / "assets/stages/area2-1.json", dir_ / "copy.json");
    RunnerResult result = run({"--rube", path("copy.json")}, 3, "copy");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_GT(countNear(path("copy.png"), kStaticOutline), 2000);
}

TEST_F(PhysicsSceneRunTest, ABadSceneFileStopsTheRunnerNamingFileAndReason) {
    write("text.json", "this is not a scene");
    write("density.json",
          R"({"body": [{"type": 2, "fixture": [{"density": -1, "circle": {"radius": 1}}]}]})");
    write("empty.json", "");
    // A folder with a scene file's name: it exists, but must be refused like a missing file.
    fs::create_directories(dir_ / "folder.json");
    struct Case {
        std::string file;
        std::string reason;
    };
    const Case cases[] = {
        {path("missing.json"), "no such file"},
        {path("folder.json"), "no such file"},
        {path("text.json"), "JSON"},
        {path("empty.json"), ""},
        {path("density.json"), "\"density\": -1 is below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RunnerResult result = run({"--rube", c.file}, 3, "bad");
        EXPECT_EQ(result.exitCode, 1) << result.output;
        // The message is searched for anywhere in the output, since the runner may print other
        // lines before it.
        std::string line = "zorvel: " + c.file + ": ";
        size_t at = result.output.find(line);
        ASSERT_NE(at, std::string::npos) << result.output;
        // Cuts out the rest of that line, so the reason must stand beside the file's name. If no
        // newline follows, the length becomes very large and substr stops at the end of the text.
        std::string said = result.output.substr(at, result.output.find('\n', at) - at);
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_GT(said.size(), line.size()) << "a reason is given";
    }
}

TEST_F(PhysicsSceneRunTest, UnknownStageIsNamed) {
    RunnerResult result = run({"--scene", "physics", "--stage", "area9-9"}, 3, "none");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("zorvel: no stage \"area9-9\""), std::string::npos) << result.output;
}

TEST_F(PhysicsSceneRunTest, KeysOfTheInputScriptPauseStepRestartAndReload) {
    fs::copy_file(fs::path(ZORVEL_SOURCE_DIR) / "assets/stages/area1-4.json", dir_ / "edited.json");
    // Space is written in both spellings, and each must work: the first pauses, the second runs
    // on. The last key comes at frame 14 of 20, which leaves frames for the reload to happen.
    write("keys.txt",
          "# pause, one frame, run again, restart, reload\n"
          "5 key Space\n6 key N\n8 key space\n10 key R\n14 key F5\n");
    // The stage and the file are both given; the restart and reload messages must name the file.
    RunnerResult result = run({"--scene", "physics", "--stage", "area1-4", "--rube", path("edited.json"),
                               "--input", path("keys.txt")},
                              20, "keys");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    size_t at = 0;
    for (const std::string& line : std::vector<std::string>{
             "physics: paused at frame 5", "physics: step at frame 6", "physics: running at frame 8",
             "physics: restart " + path("edited.json"), "physics: reloaded " + path("edited.json")}) {
        size_t found = result.output.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in\n" << result.output;
        // The next search starts from this line, so the messages must come in this order. A
        // missing one leaves the position alone, and the later ones are still looked for.
        if (found != std::string::npos) at = found;
    }
}

TEST_F(PhysicsSceneRunTest, TheFrameTimeKeyTogglesTheOverlayWithTheRealCounts) {
    write("overlay.txt", "5 key F3\n");
    // The second F3 at frame 7 turns the overlay off again, so the picture of the last frame is
    // without it while the other run still shows it.
    write("twice.txt", "5 key F3\n7 key F3\n");
    RunnerResult on =
        run({"--scene", "physics", "--stage", "area1-4", "--input", path("overlay.txt")}, 10, "on");
    ASSERT_EQ(on.exitCode, 0) << on.output;
    RunnerResult off =
        run({"--scene", "physics", "--stage", "area1-4", "--input", path("twice.txt")}, 10, "off");
    ASSERT_EQ(off.exitCode, 0) << off.output;

    size_t line = on.output.find("zorvel: frame-time overlay on (frame ");
    ASSERT_NE(line, std::string::npos) << on.output;
    std::string said = on.output.substr(line, on.output.find('\n', line) - line);
    EXPECT_NE(said.find(" physics "), std::string::npos) << said;
    // The counts must not be zero. The word in front of the 0 keeps a figure such as 10 from
    // matching.
    EXPECT_EQ(said.find("draws 0 "), std::string::npos) << said;
    EXPECT_EQ(said.find("bodies 0)"), std::string::npos) << said;
    EXPECT_NE(off.output.find("zorvel: frame-time overlay off ("), std::string::npos) << off.output;

    // The overlay's dark strip at the top of the frame (16 points, 32 pixels) shows only when on.
    double darkened = brightness(path("on.png"), 0, 31);
    double plain = brightness(path("off.png"), 0, 31);
    // If the plain strip has a mean of 100, the darkened one must be below 60.
    EXPECT_LT(darkened, plain * 0.6) << darkened << " against " << plain;
    // Starts at row 40, a little below the 32 rows of the strip, and ends at the last row of a
    // frame 1136 pixels high.
    EXPECT_NEAR(brightness(path("on.png"), 40, 1135), brightness(path("off.png"), 40, 1135), 1.0)
        << "the rest of the frame is the same";
}

TEST_F(PhysicsSceneRunTest, TheOverlayKeyWorksInTheGameToo) {
    write("overlay.txt", "1 key F3\n");
    // No --scene or --rube is given, so the game itself starts, with its saves kept in the test's
    // folder.
    RunnerResult result = run({"--data", path("data"), "--input", path("overlay.txt")}, 3, "game");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("zorvel: frame-time overlay on ("), std::string::npos) << result.output;
}

}  // namespace
