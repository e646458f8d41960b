#include "app/CommandLine.h"

#include <cstdlib>
#include <string_view>

namespace Tamblewick {

namespace {

const char* kHelp =
    "Usage: tamblewick [options]\n"
    "\n"
    "  --help            show this text\n"
    "  --headless        run without a window or sound device, with a fixed frame time, as fast as possible\n"
    "  --seed N          seed of the random generator (a seeded headless run repeats exactly)\n"
    "  --data-dir DIR    folder of the saved profile (default: the user's data folder)\n"
    "  --frames N        stop after N frames\n"
    "  --seconds S       stop after S seconds of game time\n"
    "  --screenshot FILE write a PNG of the last frame\n"
    "  --asset-dir DIR   content folder (default: the built-in one)\n";

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

CommandLineExit Refuse(const std::string& message) { return {2, "tamblewick: " + message + " (see --help)"}; }

// One option: its name, whether a value follows it, and what it does with the value (null for a flag).
// Returns a refusal message, or empty when the value is taken.
struct Option {
    std::string_view name;
    bool takesValue;
    std::string (*apply)(CommandLine& out, const char* value);
};

std::string NonNegative(const char* name, const char* v, double& n) {
    if (!ParseNumber(v, n) || n < 0) return std::string(name) + " needs a number of 0 or more";
    return {};
}

std::string NonEmpty(const char* name, const char* v) {
    if (!*v) return std::string(name) + " needs a value";
    return {};
}

const Option kOptions[] = {
    {"--headless", false, [](CommandLine& out, const char*) -> std::string {
         out.options.headless = true;
         return {};
     }},
    {"--seed", true, [](CommandLine& out, const char* v) -> std::string {
         double n = 0;
         std::string e = NonNegative("--seed", v, n);
         if (e.empty()) out.config.seed = static_cast<unsigned long long>(n);
         return e;
     }},
    {"--frames", true, [](CommandLine& out, const char* v) -> std::string {
         double n = 0;
         std::string e = NonNegative("--frames", v, n);
         if (e.empty()) out.options.frames = static_cast<long long>(n);
         return e;
     }},
    {"--seconds", true, [](CommandLine& out, const char* v) -> std::string {
         double n = 0;
         std::string e = NonNegative("--seconds", v, n);
         if (e.empty()) out.options.seconds = n;
         return e;
     }},
    {"--data-dir", true, [](CommandLine& out, const char* v) -> std::string {
         std::string e = NonEmpty("--data-dir", v);
         if (e.empty()) out.config.dataDir = v;
         return e;
     }},
    {"--screenshot", true, [](CommandLine& out, const char* v) -> std::string {
         std::string e = NonEmpty("--screenshot", v);
         if (e.empty()) out.options.screenshot = v;
         return e;
     }},
    {"--asset-dir", true, [](CommandLine& out, const char* v) -> std::string {
         std::string e = NonEmpty("--asset-dir", v);
         if (e.empty()) out.config.assetDir = v;
         return e;
     }},
};

}  // namespace

std::optional<CommandLineExit> ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") return CommandLineExit{0, kHelp};
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (o.name == a) option = &o;
        if (!option) return Refuse("unknown option " + std::string(a));
        const char* value = nullptr;
        if (option->takesValue) {
            if (i + 1 >= argc) {
                std::string name(a);
                return Refuse(name == "--seed" || name == "--frames" || name == "--seconds"
                                  ? name + " needs a number of 0 or more"
                                  : name + " needs a value");
            }
            value = argv[++i];
        }
        std::string problem = option->apply(out, value);
        if (!problem.empty()) return Refuse(problem);
    }
    out.config.headless = out.options.headless;
    return std::nullopt;
}

}  // namespace Tamblewick
