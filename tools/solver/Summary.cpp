/*
 * Writes results as JSON, one object to a line, and reads the solve and play lines back. The
 * writers and readSolveLines share key names and number types, so a key changed on one side has to
 * change on the other. A summary file only grows: appendSummary adds lines at its end, and the
 * reader lets the latest line of a stage win.
 */
#include "tools/solver/Summary.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "tools/solver/StageTrial.h"

namespace solver {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Text has to arrive as std::string, which is why literals are wrapped at the calls: a bare
// literal would convert to bool before std::string, and the bool overload would write true.
void field(JsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    json.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void field(JsonWriter& json, const char* key, int value) {
    json.Key(key);
    json.Int(value);
}

void field(JsonWriter& json, const char* key, bool value) {
    json.Key(key);
    json.Bool(value);
}

// What the replay script is played with (the data folder holds StageTrial::kMolds molds).
void runFields(JsonWriter& json, uint32_t seed) {
    // Seeds from SolverOptions::parse start at 0 and pass through an int, so they fit here.
    // readSolveLines refuses a negative one.
    field(json, "seed", static_cast<int>(seed));
    field(json, "size", std::string("320x568"));
    field(json, "lang", std::string("en"));
    json.Key("clock");
    json.Int64(1767225600);
    field(json, "dataMolds", StageTrial::kMolds);
}

}  // namespace

// The writer puts no line breaks between fields and escapes those inside strings, so the object
// stays on one line, as readSolveLines needs.
std::string summaryJson(const SolveLine& line) {
    rapidjson::StringBuffer text;
    JsonWriter json(text);
    json.StartObject();
    field(json, "mode", line.mode);
    field(json, "stage", line.stage);
    field(json, "cleared", line.result.cleared);
    field(json, "molds", line.result.molds);
    field(json, "stars", line.result.stars);
    // Rounded to a whole number because the reader accepts only integers for this key.
    field(json, "playTimeMs", static_cast<int>(std::lround(line.result.playTime)));
    json.Key("frames");
    json.Uint64(line.result.frames);
    field(json, "robotsLeft", line.result.robotsLeft);
    field(json, "shots", line.shots);
    field(json, "script", line.script);
    field(json, "picture", line.picture);
    field(json, "replayed", line.replayed);
    field(json, "complete", line.complete);
    field(json, "candidates", line.candidates);
    field(json, "clearing", line.clearing);
    json.Key("seconds");
    // Keeps one decimal: 12.34 becomes 123.4, then 123, then 12.3.
    json.Double(std::round(line.seconds * 10) / 10);
    runFields(json, line.seed);
    if (!line.result.error.empty()) field(json, "error", line.result.error);
    json.EndObject();
    return text.GetString();
}

std::string summaryJson(const NaiveLine& line) {
    int clears = 0;
    int threeStars = 0;
    for (const TrialResult& run : line.runs) {
        clears += run.cleared;
        // Stars count only together with a clear, so threeStars cannot exceed `clears`.
        threeStars += run.cleared && run.stars >= 3;
    }
    rapidjson::StringBuffer text;
    JsonWriter json(text);
    json.StartObject();
    field(json, "mode", std::string("naive"));
    field(json, "stage", line.stage);
    field(json, "runs", static_cast<int>(line.runs.size()));
    field(json, "clears", clears);
    field(json, "threeStars", threeStars);
    json.Key("molds");
    json.StartArray();
    // One entry per run, in order, with -1 for a run that did not clear: clears with 2 and 3 molds
    // around a failed run give [2,-1,3], and `clears` is 2.
    for (const TrialResult& run : line.runs) json.Int(run.cleared ? run.molds : -1);
    json.EndArray();
    field(json, "maxShots", line.maxShots);
    runFields(json, line.seed);
    json.EndObject();
    return text.GetString();
}

std::vector<SolveLine> readSolveLines(const std::string& file, std::vector<std::string>& errors) {
    std::vector<SolveLine> lines;
    std::ifstream in(file);
    // The loop below then reads nothing, so the caller gets an empty list and this one error.
    if (!in) errors.push_back(file + ": cannot be read");
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before any line is skipped, so the number in a message is the line's place in
        // the file, from 1.
        ++number;
        rapidjson::Document json;
        json.Parse(text.c_str());
        auto where = [&] { return file + ":" + std::to_string(number) + ": "; };
        // An empty line fails to parse and is reported here as well.
        if (json.HasParseError() || !json.IsObject() || !json.HasMember("mode") || !json["mode"].IsString()) {
            errors.push_back(where() + "not a summary line");
            continue;
        }
        std::string mode = json["mode"].GetString();
        // Naive lines are valid but have other keys, so they are passed over without an error.
        if (mode != "solve" && mode != "play") continue;
        const char* keys[] = {"stage", "shots", "script", "picture"};
        const char* counts[] = {"molds", "stars", "playTimeMs", "frames", "robotsLeft", "seed"};
        // Types are checked before any value is taken, because rapidjson's getters require the
        // matching type. IsUint64 also refuses negative numbers and fractions: -1 and 2.5 both
        // fail.
        bool whole =
            std::all_of(std::begin(keys), std::end(keys),
                        [&](const char* key) { return json.HasMember(key) && json[key].IsString(); }) &&
            std::all_of(std::begin(counts), std::end(counts),
                        [&](const char* key) { return json.HasMember(key) && json[key].IsUint64(); }) &&
            json.HasMember("cleared") && json["cleared"].IsBool();
        if (!whole) {
            errors.push_back(where() + "a key is missing or of the wrong type");
            continue;
        }
        SolveLine line;
        line.mode = mode;
        line.stage = json["stage"].GetString();
        line.shots = json["shots"].GetString();
        line.script = json["script"].GetString();
        line.picture = json["picture"].GetString();
        line.result.cleared = json["cleared"].GetBool();
        line.result.molds = json["molds"].GetInt();
        line.result.stars = json["stars"].GetInt();
        line.result.playTime = json["playTimeMs"].GetInt();
        line.result.frames = json["frames"].GetUint64();
        line.result.robotsLeft = json["robotsLeft"].GetInt();
        line.seed = json["seed"].GetUint();
        // These two keys may be absent; the line then keeps SolveLine's defaults, not replayed and
        // complete.
        if (json.HasMember("replayed") && json["replayed"].IsBool())
            line.replayed = json["replayed"].GetBool();
        if (json.HasMember("complete") && json["complete"].IsBool())
            line.complete = json["complete"].GetBool();
        // Only the stage is compared, so a play line replaces a solve line and the other way
        // round. The replacement takes the old place: lines for A, B and A again give the new A,
        // then B.
        auto same = std::find_if(lines.begin(), lines.end(),
                                 [&](const SolveLine& earlier) { return earlier.stage == line.stage; });
        if (same != lines.end())
            *same = line;
        else
            lines.push_back(line);
    }
    return lines;
}

bool appendSummary(const std::string& file, const std::vector<std::string>& lines) {
    // A bare file name has an empty parent, and there is no folder to create.
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // The error code only prevents an exception; if the folder is still missing, the file does not
    // open and the return value tells.
    std::error_code error;
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    std::ofstream out(file, std::ios::app);
    for (const std::string& line : lines) out << line << '\n';
    // Flushing before the test makes a failed write show in the stream's state now, not when the
    // stream is destroyed.
    return static_cast<bool>(out.flush());
}

}  // namespace solver
