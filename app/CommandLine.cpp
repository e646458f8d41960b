/*
 * Turns the arguments into settings for one run, or into an exit status and a message, which it
 * leaves to the caller to print. Each argument is looked up in one table, whose entry checks the
 * value and writes it into the caller's CommandLine; the first refusal ends the reading. Rules
 * that span several options, and the folder checks, run only after the loop, because options may
 * come in any order. After a refusal the CommandLine may be half filled, so it should be used only
 * when nothing is returned.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace Tamblewick {

namespace {

// Kept by hand beside kOptions: a new option needs a line here and an entry there. Only --help is
// missing from the table, as the parse loop answers it itself.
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
    "  --asset-dir DIR   content folder (default: the built-in one)\n"
    "  --demo            show the engine's built-in demo scene instead of the game\n"
    "  --autoplay        a bot plays as a person would: it taps the buttons, steers with the on-screen stick,\n"
    "                    shops, opens the chest and spins the wheel, match after match\n"
    "  --start SIDE      prepare a match after start-up, playing as hider or seeker\n"
    "  --seekers N       seekers of that match, 1 or 2 (default 1)\n"
    "  --level I         start at level index I (0 is the first level; the profile's level index is set to it)\n"
    "  --stats           print frames, frame rate, draw calls, triangles and peak memory at exit\n";

// Whole decimal numbers only: "2.7", "1e30" and values beyond the type's range are not whole numbers of it.
template <class T>
bool ParseWhole(const char* text, T& out) {
    const char* end = text + std::char_traits<char>::length(text);
    // from_chars takes a minus sign for signed types, so signs are turned away first and one rule
    // holds for every T.
    if (text == end || *text == '-' || *text == '+') return false;
    auto [ptr, ec] = std::from_chars(text, end, out);
    // Both tests are needed. For "2.7" from_chars succeeds with 2 but stops at the dot, so ptr is
    // not end; for a number too large ptr reaches the end but ec is set. After a false return, out
    // may therefore have changed.
    return ec == std::errc() && ptr == end;
}

// Finite only: "nan", "inf" and "1e999" would never end a run.
bool ParseFinite(const char* text, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    out = std::strtod(text, &end);
    // "1e999" is caught by ERANGE, while "inf" and "nan" parse without an error and need isfinite.
    // An empty text leaves end at text.
    return end && *end == '\0' && end != text && errno != ERANGE && std::isfinite(out);
}

// Status 2 marks a command line that cannot be used. The folder checks build their result
// themselves, without the pointer to --help.
CommandLineExit Refuse(const std::string& message) { return {2, "tamblewick: " + message + " (see --help)"}; }

// One option: its name, whether a value follows it, and what it does with the value (null for a flag).
// Returns a refusal message, or empty when the value is taken.
struct Option {
    std::string_view name;
    bool takesValue;
    // A plain function pointer, so the lambdas in the table cannot capture; all they change is
    // reached through out.
    std::string (*apply)(CommandLine& out, const char* value);
};

std::string WholeNumber(const char* name) { return std::string(name) + " needs a whole number of 0 or more"; }

// Catches an argument that is present but empty, as in --data-dir "". An empty dataDir means that
// no folder was chosen, so it must not come from the option itself.
std::string NonEmpty(const char* name, const char* v) {
    if (!*v) return std::string(name) + " needs a value";
    return {};
}

// The lambdas spell out their return type because some return both a string literal and {}, from
// which no common type can be deduced.
const Option kOptions[] = {
    {"--headless", false,
     [](CommandLine& out, const char*) -> std::string {
         out.options.headless = true;
         return {};
     }},
    {"--seed", true,
     [](CommandLine& out, const char* v) -> std::string {
         return ParseWhole(v, out.config.seed) ? std::string() : WholeNumber("--seed");
     }},
    {"--frames", true,
     [](CommandLine& out, const char* v) -> std::string {
         return ParseWhole(v, out.options.frames) ? std::string() : WholeNumber("--frames");
     }},
    {"--seconds", true,
     [](CommandLine& out, const char* v) -> std::string {
         // Read into a local, so a refused value such as -1 never reaches the options.
         double n = 0;
         if (!ParseFinite(v, n) || n < 0) return "--seconds needs a finite number of 0 or more";
         out.options.seconds = n;
         return {};
     }},
    {"--data-dir", true,
     [](CommandLine& out, const char* v) -> std::string {
         std::string e = NonEmpty("--data-dir", v);
         if (e.empty()) out.config.dataDir = v;
         return e;
     }},
    {"--screenshot", true,
     [](CommandLine& out, const char* v) -> std::string {
         std::string e = NonEmpty("--screenshot", v);
         if (e.empty()) out.options.screenshot = v;
         return e;
     }},
    {"--asset-dir", true,
     [](CommandLine& out, const char* v) -> std::string {
         std::string e = NonEmpty("--asset-dir", v);
         if (e.empty()) out.config.assetDir = v;
         return e;
     }},
    {"--stats", false,
     [](CommandLine& out, const char*) -> std::string {
         out.options.stats = true;
         return {};
     }},
    {"--demo", false,
     [](CommandLine& out, const char*) -> std::string {
         out.options.demo = true;
         return {};
     }},
    {"--autoplay", false,
     [](CommandLine& out, const char*) -> std::string {
         out.game.autoplay = true;
         return {};
     }},
    {"--start", true,
     [](CommandLine& out, const char* v) -> std::string {
         const std::string_view side = v;
         if (side == "hider") out.game.start = GameStartupOptions::StartSide::Hider;
         else if (side == "seeker") out.game.start = GameStartupOptions::StartSide::Seeker;
         else return "--start needs hider or seeker";
         return {};
     }},
    {"--level", true,
     [](CommandLine& out, const char* v) -> std::string {
         int level = 0;
         if (!ParseWhole(v, level)) return "--level needs a level index of 0 or more";
         out.game.startLevel = level;
         return {};
     }},
    {"--seekers", true,
     [](CommandLine& out, const char* v) -> std::string {
         // Compared as text, so "01" is refused although it is the number 1.
         if (std::string_view(v) == "1") out.game.seekers = 1;
         else if (std::string_view(v) == "2") out.game.seekers = 2;
         else return "--seekers needs 1 or 2";
         return {};
     }},
};

// The reason a folder cannot hold the profile, or empty when it can (created if missing).
std::string DataFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    // With an error_code these calls report failure through it instead of throwing, so trouble
    // with the folder becomes a message.
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return "not a folder";
    if (!fs::exists(folder, ec)) {
        // Creates missing parent folders as well. The folder stays even if a later check refuses
        // it.
        fs::create_directories(folder, ec);
        if (ec) return "cannot create it: " + ec.message();
        if (!fs::is_directory(folder, ec)) return "cannot create it";
    }
    // A folder needs execute permission too: without it the files inside cannot be opened, even if
    // their names can be listed.
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return "no permission to read it";
    // A store that can be read but not written is still read (the game says progress is not saved).
    if (::access(folder.c_str(), W_OK) != 0 && !fs::is_regular_file(fs::path(folder) / "prefs.db", ec))
        return "no permission to write in it";
    return {};
}

// The reason a folder cannot be the content folder, or empty when it can.
std::string AssetFolderProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "no such folder";
    // On an error is_empty returns false, so ec has to be tested as well or an unreadable folder
    // would pass.
    if (fs::is_empty(folder, ec) || ec) return "the folder is empty";
    return {};
}

}  // namespace

std::optional<CommandLineExit> ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Answered as soon as it is reached: "--help --bogus" shows the help, while "--bogus
        // --help" is refused at the first word.
        if (a == "--help" || a == "-h") return CommandLineExit{0, kHelp};
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (o.name == a) option = &o;
        if (!option) return Refuse("unknown option " + std::string(a));
        const char* value = nullptr;
        if (option->takesValue) {
            if (i + 1 >= argc) return Refuse(std::string(a) + " needs a value");
            // Steps over the value so that the loop does not read it as an option. The next word
            // is taken whatever it looks like.
            value = argv[++i];
        }
        // A repeated option is simply applied again, so the last one wins.
        std::string problem = option->apply(out, value);
        if (!problem.empty()) return Refuse(problem);
    }
    // The engine's configuration and the run options each hold this flag; it is copied after the
    // loop, when its value is final.
    out.config.headless = out.options.headless;
    // Checked here, not after a whole run that cannot give what was asked.
    if (out.options.headless && !out.options.screenshot.empty())
        return Refuse(
            "--screenshot needs a window: a headless run draws nothing (use SDL_VIDEODRIVER=offscreen for "
            "a window without a screen)");
    // The demo scene runs without the game's content, so its folder is not checked.
    if (!out.options.demo) {
        const std::string problem = AssetFolderProblem(out.config.assetDir);
        if (!problem.empty())
            return CommandLineExit{2, "tamblewick: content folder " + out.config.assetDir + ": " + problem};
    }
    // Last because it may create the folder: a command line refused by an earlier check leaves
    // nothing on disk. An empty name keeps the default and is not checked.
    if (!out.config.dataDir.empty()) {
        const std::string problem = DataFolderProblem(out.config.dataDir);
        if (!problem.empty())
            return CommandLineExit{2, "tamblewick: data folder " + out.config.dataDir + ": " + problem};
    }
    return std::nullopt;
}

}  // namespace Tamblewick
