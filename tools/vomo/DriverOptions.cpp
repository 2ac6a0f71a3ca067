/*
 * Turns the `vomo` command line into DriverOptions and back again. parse walks the arguments once,
 * setting flags and filling the text field each option names, then checks how the options combine.
 * toArgs writes options in a form parse accepts again, and a relaunch relies on that to start the
 * new process with the same settings. usage is the help text.
 */
#include "tools/vomo/DriverOptions.h"

#include <cstdlib>

namespace vomo::tools {

// Flags may come in any order, and an option given twice keeps its last value; `--help` only sets
// a flag, so a bad argument after it still yields an error.
DriverOptions::Parsed DriverOptions::parse(const std::vector<std::string>& args) {
    Parsed parsed;
    DriverOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--manual-clock") {
            options.manualClock = true;
            continue;
        }
        if (arg == "--window") {
            options.window = true;
            continue;
        }
        // Each text option maps to the field it fills; nullptr means the argument is either
        // `--resume-line`, read below as a number, or unknown.
        std::string* text = arg == "--backend"  ? &options.backendUrl
                            : arg == "--script" ? &options.scriptFile
                            : arg == "--at"     ? &options.at
                            : arg == "--places" ? &options.placesFile
                            : arg == "--shots"  ? &options.shotsFolder
                            : arg == "--tz"     ? &options.timeZone
                                                : nullptr;
        if (text == nullptr && arg != "--resume-line") {
            parsed.error = "unknown option " + arg;
            return parsed;
        }
        // The value is the next argument whatever it looks like, so `--script --at` reads "--at"
        // as the script file; a missing or empty value is refused.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            parsed.error = arg + " needs a value";
            return parsed;
        }
        const std::string& value = args[++i];
        if (text != nullptr) {
            *text = value;
            continue;
        }
        // strtol must consume the whole value: "12" gives 12, while "12a" or "-3" is refused; "0"
        // is accepted and means no resume.
        char* end = nullptr;
        const long line = std::strtol(value.c_str(), &end, 10);
        if (*end != '\0' || line < 0) {
            parsed.error = "--resume-line needs a line number";
            return parsed;
        }
        options.resumeLine = line;
    }
    // These checks run after the loop, so the order of the options does not matter; an empty
    // address passes and means the sample back end.
    if (!options.backendUrl.empty() && options.backendUrl.rfind("http://", 0) != 0 &&
        options.backendUrl.rfind("https://", 0) != 0) {
        parsed.error = "--backend needs an http:// or https:// address";
        return parsed;
    }
    if (options.window && options.manualClock) {
        parsed.error = "--window runs on the real clock: leave out --manual-clock";
        return parsed;
    }
    if (options.resumeLine > 0 && options.scriptFile.empty()) {
        parsed.error = "--resume-line goes with --script";
        return parsed;
    }
    parsed.options = options;
    return parsed;
}

// The flags follow the text options, and empty fields and a zero resume line are left out, so
// parse(toArgs()) gives back the same options except `help`, which is never written.
std::vector<std::string> DriverOptions::toArgs() const {
    std::vector<std::string> args;
    auto add = [&](const char* name, const std::string& value) {
        if (!value.empty()) {
            args.emplace_back(name);
            args.push_back(value);
        }
    };
    add("--backend", backendUrl);
    add("--script", scriptFile);
    add("--at", at);
    add("--places", placesFile);
    add("--shots", shotsFolder);
    add("--tz", timeZone);
    if (manualClock)
        args.emplace_back("--manual-clock");
    if (window)
        args.emplace_back("--window");
    if (resumeLine > 0)
        add("--resume-line", std::to_string(resumeLine));
    return args;
}

std::string DriverOptions::usage() {
    return "usage: vomo [--script FILE] [--at PLACE] [--places FILE] [--backend URL] [--manual-clock]\n"
           "            [--shots DIR] [--window] [--tz ZONE]\n"
           "  --script FILE   run the commands of FILE; stop with exit code 1 at the first that fails\n"
           "  --at PLACE      where the phone is: a place of the places file (default: its first)\n"
           "  --places FILE   another places file (format: docs/map-places.md)\n"
           "  --backend URL   use the back end at URL instead of starting the sample back end\n"
           "  --manual-clock  time moves only by the launch's hold and by `wait` (fast scripts)\n"
           "  --shots DIR     save a numbered picture of the screen after every command in DIR\n"
           "  --window        show the screen in a window that takes clicks, drags, the wheel and typing\n"
           "  --tz ZONE       the phone's time zone (default: $VOMO_TZ, else Asia/Shanghai)\n"
           "Without --script, commands come from standard input; type `help` for the list.\n";
}

}  // namespace vomo::tools
