#include "app/printer/LaunchOptions.h"

#include <charconv>
#include <cstdlib>

namespace {

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

LaunchOptions parseLaunchOptions(const std::vector<std::string>& args, const char* simulatorEnv) {
    LaunchOptions o;
    if (simulatorEnv && std::string(simulatorEnv) == "1") o.simulator = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value.";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--simulator") {
            o.simulator = true;
        } else if (a == "--simulator-time-scale") {
            if (!value(v)) break;
            if (!parseDouble(v, o.simulatorTimeScale) || !(o.simulatorTimeScale > 0)) {
                o.error = "--simulator-time-scale needs a positive number, not \"" + v + "\".";
                break;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) break;
            if (o.screenshotFile.empty()) {
                o.error = "--screenshot needs a file name.";
                break;
            }
        } else if (a == "--screenshot-delay") {
            if (!value(v)) break;
            if (!parseInt(v, o.screenshotDelayMs) || o.screenshotDelayMs < 0) {
                o.error = "--screenshot-delay needs milliseconds, not \"" + v + "\".";
                break;
            }
        } else if (a == "--quit-after-screenshot") {
            o.quitAfterScreenshot = true;
        } else if (a == "--status-log") {
            o.statusLog = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            o.error = "Unknown option " + a + ".";
            break;
        } else if (o.startupFile.empty()) {
            o.startupFile = a;
        } else {
            o.error = "Only one file can be opened at start-up.";
            break;
        }
    }
    if (o.error.empty() && o.quitAfterScreenshot && o.screenshotFile.empty())
        o.error = "--quit-after-screenshot needs --screenshot FILE.";
    return o;
}

std::string launchUsage() {
    return "Usage: Pexa [options] [model.stl]\n"
           "  --simulator                 attach the printer simulator (also PEXA_SIMULATOR=1)\n"
           "  --simulator-time-scale X    run the simulated printer's delays X times as long\n"
           "  --screenshot FILE           save a PNG of the main window\n"
           "  --screenshot-delay MS       wait this long before the screenshot (default 3000)\n"
           "  --quit-after-screenshot     end the program after the screenshot\n"
           "  --status-log                print every status-bar text on standard output\n";
}
