/*
 * Turns the command line into LaunchOptions and builds the help and version texts. A fresh Parser
 * declares Pexa's own options, plus the window system's options hidden from help, so that those
 * options are not refused as unknown. parseLaunchOptions stops at the first problem and leaves its
 * message in error. Help and version return at once, before any value is checked. The simulator
 * can also be switched on by the environment value.
 */
#include "app/printer/LaunchOptions.h"

#include "app/ui/UiText.h"

#include <QCommandLineParser>
#include <QFileInfo>

#ifndef PEXA_VERSION
// With no version given at build time, launchVersion prints "Pexa 0".
#define PEXA_VERSION "0"
#endif

namespace {

QString text(const char* english) { return QString::fromStdString(uiText(english)); }

// QApplication takes these itself after the command line was read here;
// they are known so that they are not refused as unknown.
const char* const kWindowSystemOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger"};
const char* const kWindowSystemFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Built anew for each parse and for the usage text, so the help always lists exactly the options
// that parsing accepts.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{"h", "help"}, text(PEXA_TEXT("Show these options and end."))};
    QCommandLineOption version{{"v", "version"}, text(PEXA_TEXT("Show the version and end."))};
    QCommandLineOption simulator{"simulator",
                                 text(PEXA_TEXT("Use the printer simulator instead of a printer (also PEXA_SIMULATOR=1)."))};
    QCommandLineOption timeScale{"simulator-time-scale",
                                 text(PEXA_TEXT("Run the simulated printer's delays X times as long.")), "X"};
    QCommandLineOption screenshot{"screenshot", text(PEXA_TEXT("Save a PNG of the main window.")), "FILE"};
    QCommandLineOption screenshotDelay{"screenshot-delay",
                                       text(PEXA_TEXT("Wait this long before the screenshot (default 3000).")), "MS"};
    QCommandLineOption quitAfterScreenshot{"quit-after-screenshot",
                                           text(PEXA_TEXT("End the program after the screenshot."))};
    QCommandLineOption statusLog{"status-log", text(PEXA_TEXT("Print every status-bar text on standard output."))};

    Parser() {
        // Window system options come with one dash; ours work with one or two.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({help, version, simulator, timeScale, screenshot, screenshotDelay,
                           quitAfterScreenshot, statusLog});
        for (const char* name : kWindowSystemOptionsWithValue) {
            // Declared with a value so that, for example, "-platform xcb" takes "xcb" as that
            // option's value and does not count it as a model file.
            QCommandLineOption o(QString::fromLatin1(name), QString(), "value");
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(o);
        }
        for (const char* name : kWindowSystemFlags) {
            QCommandLineOption o(QString::fromLatin1(name));
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(o);
        }
        parser.addPositionalArgument("model.stl", text(PEXA_TEXT("An STL model to open; when Pexa already runs, it opens it.")),
                                     "[model.stl]");
    }
};

// Hands value to uiText as the argument that the %s in the English text stands for.
std::string quoted(const std::string& english, const QString& value) {
    return uiText(english.c_str(), value.toStdString());
}

}  // namespace

LaunchOptions parseLaunchOptions(const QStringList& arguments, const char* simulatorEnv) {
    LaunchOptions o;
    // Only the exact string "1" switches the simulator on; null or any other value leaves it off,
    // and --simulator can still turn it on later.
    if (simulatorEnv && std::string(simulatorEnv) == "1") o.simulator = true;
    Parser p;
    if (!p.parser.parse(arguments)) {
        const QStringList unknown = p.parser.unknownOptionNames();
        // An unknown option reports the first unknown name; any other parse failure, such as an
        // option missing its value, uses the parser's own message.
        o.error = unknown.isEmpty() ? p.parser.errorText().toStdString()
                                    : quoted(PEXA_TEXT("Unknown option \"%s\"."), unknown.first());
        return o;
    }
    // Help wins over version, and both skip the value checks, so "--help --screenshot-delay x"
    // still shows help.
    if (p.parser.isSet(p.help)) {
        o.showHelp = true;
        return o;
    }
    if (p.parser.isSet(p.version)) {
        o.showVersion = true;
        return o;
    }
    o.simulator = o.simulator || p.parser.isSet(p.simulator);
    o.quitAfterScreenshot = p.parser.isSet(p.quitAfterScreenshot);
    o.statusLog = p.parser.isSet(p.statusLog);
    if (p.parser.isSet(p.timeScale)) {
        bool ok = false;
        const QString v = p.parser.value(p.timeScale);
        o.simulatorTimeScale = v.toDouble(&ok);
        // The negated comparison also refuses NaN, along with "0", "-2" and text that is not a
        // number.
        if (!ok || !(o.simulatorTimeScale > 0)) {
            o.error = quoted(PEXA_TEXT("--simulator-time-scale needs a positive number, not \"%s\"."), v);
            return o;
        }
    }
    if (p.parser.isSet(p.screenshot)) {
        o.screenshotFile = p.parser.value(p.screenshot).toStdString();
        if (o.screenshotFile.empty()) {
            o.error = uiText(PEXA_TEXT("--screenshot needs a file name."));
            return o;
        }
    }
    if (p.parser.isSet(p.screenshotDelay)) {
        bool ok = false;
        const QString v = p.parser.value(p.screenshotDelay);
        // Whole milliseconds only: "1.5" fails toInt and is refused, while "0" is allowed.
        o.screenshotDelayMs = v.toInt(&ok);
        if (!ok || o.screenshotDelayMs < 0) {
            o.error = quoted(PEXA_TEXT("--screenshot-delay needs milliseconds, not \"%s\"."), v);
            return o;
        }
    }
    const QStringList files = p.parser.positionalArguments();
    // A single model is allowed; "a.stl b.stl" is an error rather than opening the first one.
    if (files.size() > 1) {
        o.error = uiText(PEXA_TEXT("Only one file can be opened at start-up."));
        return o;
    }
    if (!files.isEmpty()) o.startupFile = files.first().toStdString();
    // Checked last, so any earlier error takes precedence; this one sets error without returning
    // early, since nothing follows.
    if (o.quitAfterScreenshot && o.screenshotFile.empty())
        o.error = uiText(PEXA_TEXT("--quit-after-screenshot needs --screenshot FILE."));
    return o;
}

std::string launchUsage(const QString& programName) {
    Parser p;
    // Without an application object the parser cannot name the program.
    QString usage = p.parser.helpText();
    // Puts the file name of the program path in place of the placeholder, so "/usr/bin/pexa" shows
    // as "pexa".
    usage.replace("<executable_name>", QFileInfo(programName).fileName());
    return usage.toStdString();
}

std::string launchVersion() { return std::string("Pexa ") + PEXA_VERSION + "\n"; }
