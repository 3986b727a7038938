/*
 * Turns the argument list into a RunnerOptions in one pass from left to right, and holds the usage
 * text. Flags set a field directly; options with a value take the next argument, and numeric ones
 * check it before storing. The first bad argument ends the pass with a message in error and no
 * options, so a caller never sees a half-filled result. A repeated option keeps its last value.
 */
#include "apps/ringfall/RunnerOptions.h"

#include <cstdlib>

namespace {
// Accepts text only if the whole of it is a decimal number within lo..hi, both included; out is
// untouched on failure. "12" passes, while "12x" stops at the x and fails.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll would read an empty string as 0 with end on the terminator, which the test below
    // cannot tell from a real 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

const char* RunnerUsage() {
    // The defaults quoted here are typed by hand; change them together with the initialisers in
    // RunnerOptions.
    return "usage: ringfall [options]\n"
           "  --headless         no window, sound or haptics; fixed 1/60 s frames, as fast as possible\n"
           "  --frames N         stop after N frames\n"
           "  --level N          start at the 1-based level N\n"
           "  --seed S           seed every random draw\n"
           "  --cohort NAME      force the player's A/B cohort for this run\n"
           "  --scene NAME       start in another registered scene\n"
           "  --data-dir DIR     where saved data lives (default $XDG_DATA_HOME/ringfall)\n"
           "  --assets DIR       where shipped data lives (default: assets next to the binary)\n"
           "  --report FILE      write a JSON summary of the run\n"
           "  --screenshot FILE  write the last frame as a PNG (needs the window; works under xvfb-run\n"
           "                     and with SDL_VIDEODRIVER=offscreen)\n"
           "  --autoplay         the built-in player plays through the input layer\n"
           "  --bot-skill S      the built-in player's skill, 0 to 1 (default 0.85)\n"
           "  --bot-reaction F   frames before the built-in player reacts to a new layer (default 12)\n"
           "  --levels N         stop after N finished (won or failed) levels\n"
           "  --config-uri P     primary download pattern of the config ({0} bucket, {1} version)\n"
           "  --config-fallback-uri P  fallback download pattern of the config\n"
           "  --quiet            keep the log off the terminal\n"
           "  --help             this text\n";
}

std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index onto the value, so the loop's next step lands on the
        // following option: with "--frames 120 --quiet", i goes from 0 to 1 here and then to 2.
        // The next argument is taken whatever it looks like, so "-5" reaches the range check
        // rather than being read as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still gives an error
            // instead of the help.
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // 0 is accepted and still counts as a given frame count; the upper bound fits an int,
            // so the cast below loses nothing.
            if (!ParseInt(v, 0, 100000000, n)) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            // Levels count from 1 here, and main stores N - 1 as the level index, so 0 has to be
            // refused.
            if (!ParseInt(v, 1, 1000000, n)) {
                error = "--level needs a level number from 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The number is parsed as signed, so seeds end at INT64_MAX although the field is a
            // uint64_t.
            if (!ParseInt(v, 0, INT64_MAX, n)) {
                error = "--seed needs a non-negative whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--cohort") {
            // Text options go straight into their field with no check. An empty value looks the
            // same as an absent option, which for the scene and the two folders means main's
            // default.
            if (!value(o.cohort)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(o.reportPath)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return std::nullopt;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            if (!value(v)) return std::nullopt;
            // The minimum is 1 because a target of 0 would already be met at the end of the first
            // frame.
            if (!ParseInt(v, 1, 1000000, n)) {
                error = "--levels needs a number of levels from 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.levels = static_cast<int>(n);
        } else if (a == "--bot-skill") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            const float skill = std::strtof(v.c_str(), &end);
            // The range test is written as a negated "inside" so that "nan", which strtof accepts,
            // is refused too: its comparisons are all false.
            if (v.empty() || *end != '\0' || !(skill >= 0.0f && skill <= 1.0f)) {
                error = "--bot-skill needs a number from 0 to 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.botSkill = skill;
        } else if (a == "--bot-reaction") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, 0, 600, n)) {
                error = "--bot-reaction needs a number of frames from 0 to 600, not \"" + v + "\"";
                return std::nullopt;
            }
            o.botReaction = static_cast<int>(n);
        } else if (a == "--config-uri") {
            if (!value(o.configUri)) return std::nullopt;
        } else if (a == "--config-fallback-uri") {
            if (!value(o.configFallbackUri)) return std::nullopt;
        } else {
            // Stray words without dashes end up here as well, since no positional arguments exist.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}
