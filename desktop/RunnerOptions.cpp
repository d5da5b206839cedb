/*
 * Turns command-line arguments into RunnerOptions, stopping at the first mistake with a message in
 * the result's error. Flags without a value are handled in the parsing loop itself; the others are
 * looked up in a table that maps each name to a handler, which checks the text and stores it.
 * Handlers share the strict number parsing, so a number with stray characters around it is
 * refused.
 */
#include "desktop/RunnerOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace desktop {
namespace {

template <typename Number>
std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use and still reports success, so "12a"
    // would pass as 12 without the end check. Values too large for Number come back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<engine::Size> parseFrameSize(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto width = parseNumber<int>(text.substr(0, x));
    // Only the first 'x' splits the text: "640x1136" gives 640 and 1136, while "640x11x3" leaves
    // "11x3", which parseNumber refuses. Both sides must lie within 64 to 8192, inclusive.
    auto height = parseNumber<int>(text.substr(x + 1));
    if (!width || !height || *width < 64 || *height < 64 || *width > 8192 || *height > 8192)
        return std::nullopt;
    return engine::Size(static_cast<float>(*width), static_cast<float>(*height));
}

using ValueHandler = std::function<bool(RunnerOptions&, const std::string&)>;

// Built once, on the first call, and returned by reference, so the iterators from separate calls
// in parseRunnerOptions belong to the same map. A handler returns false to refuse a value, but may
// have stored it by then.
const std::map<std::string, ValueHandler>& valueOptions() {
    static const std::map<std::string, ValueHandler> handlers = {
        {"--size",
         [](RunnerOptions& o, const std::string& v) {
             auto size = parseFrameSize(v);
             if (size) o.frameSize = *size;
             return size.has_value();
         }},
        {"--lang",
         [](RunnerOptions& o, const std::string& v) {
             if (v != "ja" && v != "en") return false;
             o.language = v == "ja" ? engine::Language::Japanese : engine::Language::English;
             return true;
         }},
        {"--data",
         [](RunnerOptions& o, const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--renderer",
         [](RunnerOptions& o, const std::string& v) {
             o.renderer = v;
             return v == "auto" || v == "opengles2" || v == "opengl" || v == "software";
         }},
        {"--frames",
         [](RunnerOptions& o, const std::string& v) {
             o.frames = parseNumber<uint64_t>(v);
             return o.frames.has_value();
         }},
        {"--input",
         [](RunnerOptions& o, const std::string& v) {
             o.inputFile = v;
             return !v.empty();
         }},
        {"--screenshot",
         [](RunnerOptions& o, const std::string& v) {
             o.screenshotFile = v;
             return !v.empty();
         }},
        {"--seed",
         [](RunnerOptions& o, const std::string& v) {
             o.seed = parseNumber<uint32_t>(v);
             return o.seed.has_value();
         }},
        {"--clock",
         [](RunnerOptions& o, const std::string& v) {
             o.clockStart = parseNumber<int64_t>(v);
             // The sign is checked here because int64_t parses negatives: "-5" is stored, then
             // refused.
             return o.clockStart.has_value() && *o.clockStart >= 0;
         }},
        {"--version-host",
         [](RunnerOptions& o, const std::string& v) {
             o.versionHost = v;
             return !v.empty();
         }},
        {"--scene",
         [](RunnerOptions& o, const std::string& v) {
             o.scene = v;
             return !v.empty();
         }},
        {"--stage",
         [](RunnerOptions& o, const std::string& v) {
             o.stage = v;
             return !v.empty();
         }},
        {"--rube",
         [](RunnerOptions& o, const std::string& v) {
             o.rubeFile = v;
             return !v.empty();
         }},
    };
    return handlers;
}

}  // namespace

// A repeated option overwrites the earlier value, so the last one wins. On an error the options
// hold whatever was parsed up to that point; check error before using them.
ParseResult parseRunnerOptions(const std::vector<std::string>& arguments) {
    ParseResult result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            result.options.headless = true;
            continue;
        }
        if (argument == "--paced") {
            result.options.paced = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after help, so a later bad argument still sets error.
            result.options.showHelp = true;
            continue;
        }
        auto handler = valueOptions().find(argument);
        if (handler == valueOptions().end()) {
            result.error = "unknown option " + argument;
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = argument + " needs a value";
            return result;
        }
        // Takes the next argument whatever it looks like, even with leading dashes. With
        // "--frames" at index 0 this reads index 1, and the loop's own increment moves on to 2.
        const std::string& value = arguments[++i];
        if (!handler->second(result.options, value)) {
            result.error = "bad value for " + argument + ": " + value;
            return result;
        }
    }
    return result;
}

std::string runnerUsage() {
    return "usage: zorvel [--size WxH] [--lang ja|en] [--data DIR] [--headless] [--paced]\n"
           "              [--renderer auto|opengles2|opengl|software] [--frames N] [--input FILE]\n"
           "              [--screenshot FILE] [--seed N] [--clock SECONDS] [--version-host HOST]\n"
           "              [--scene NAME] [--stage AREA-STAGE] [--rube FILE]\n";
}

}  // namespace desktop
