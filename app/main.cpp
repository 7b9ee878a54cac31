// Pexa: start-up in the order the session relies on (callback, sample model,
// profile, single instance, window, start-up file, poll timer), then the
// event loop until the user agrees to exit.
#include "app/controls/SplashWindow.h"
#include "app/geometry/StageWidget.h"
#include "app/prepare/Profile.h"
#include "app/prepare/WorkFolder.h"
#include "app/printer/CtolkaApp.h"
#include "app/printer/FileHandover.h"
#include "app/printer/LaunchOptions.h"
#include "app/printer/LogindPower.h"
#include "app/printer/QtSessionHost.h"
#include "app/printer/SimulatorLauncher.h"
#include "app/printer/SingleInstance.h"
#include "app/printer/TestModelCopy.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CtolkaView.h"
#include "app/ui/QtUserPrompt.h"
#include "app/ui/UiText.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The normal end of the program after the user agreed to exit.
constexpr int kExitCodeNormal = 0;
// A refused command line.
constexpr int kExitCodeUsage = 2;
// How long a second start waits for the running Pexa to take its file; the
// running one may still be starting.
constexpr int kHandoverTimeoutMs = 15000;

// Set once the Korean or Chinese texts are loaded; the command line is read
// before the application object exists, so the lookup goes to it directly.
const QTranslator* activeTranslator = nullptr;

std::string translateText(const char* english) {
    if (activeTranslator) {
        const QString text = activeTranslator->translate("Pexa", english);
        if (!text.isEmpty()) return text.toStdString();
    }
    return english;
}

// PEXA_LANG (en, ko, zh_CN) or the system locale; returns the language
// identifier the session keeps.
std::uint16_t loadTranslation(QTranslator& translator) {
    QString lang = qEnvironmentVariable("PEXA_LANG");
    if (lang.isEmpty()) lang = QLocale::system().name();
    std::uint16_t id = 0x0409;
    if (lang.startsWith("ko")) {
        lang = "ko";
        id = 0x0412;
    } else if (lang.startsWith("zh")) {
        lang = "zh_CN";
        id = 0x0804;
    } else {
        lang = "en";
    }
    if (lang != "en" && translator.load(":/i18n/pexa_" + lang + ".qm")) activeTranslator = &translator;
    setTextTranslator(&translateText);
    return id;
}

// A second start with a file: the running Pexa opens it and this one ends.
int handOverStartupFile(const SingleInstance& instance, const std::string& file, UserPrompt& prompt) {
    QString error;
    if (handOverFile(handoverSocketPath(instance.lockFile()), QString::fromStdString(file),
                     kHandoverTimeoutMs, error))
        return kExitCodeNormal;
    prompt.ask(uiText(PEXA_TEXT("Pexa is already running, but it did not take the file %s."), file) +
                   "\n" + error.toStdString(),
               PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
    return 1;
}

// res/test.stl beside the current folder first (as the program is started
// from its install folder), then beside the program.
void copySampleModel() {
    FolderResult folder = appDataFolder();
    if (!folder.ok()) return;
    for (const QString& dir : {QDir::currentPath(), QCoreApplication::applicationDirPath(),
                               QCoreApplication::applicationDirPath() + "/.."}) {
        const QString source = QDir(dir).filePath("res/test.stl");
        if (QFileInfo::exists(source)) {
            copyTestModel(source.toStdString(), folder.path);
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef PEXA_HAVE_TRANSLATIONS
    Q_INIT_RESOURCE(pexa_translations);
#endif
    QTranslator translator;
    const std::uint16_t language = loadTranslation(translator);

    // Read before the application object, which needs a display: --help
    // and --version answer without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const LaunchOptions options = parseLaunchOptions(arguments, std::getenv("PEXA_SIMULATOR"));
    if (options.showHelp) {
        std::fputs(launchUsage(arguments.value(0)).c_str(), stdout);
        return kExitCodeNormal;
    }
    if (options.showVersion) {
        std::fputs(launchVersion().c_str(), stdout);
        return kExitCodeNormal;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "Pexa: %s\n\n%s", options.error.c_str(), launchUsage(arguments.value(0)).c_str());
        return kExitCodeUsage;
    }

    // The stage's GL context format is fixed before any window exists.
    StageWidget::setDefaultSurfaceFormat();
    QApplication qapp(argc, argv);
    QCoreApplication::setApplicationName("Pexa");
    if (activeTranslator) qapp.installTranslator(&translator);

    QtUserPrompt prompt;
    LogindPower power;
    QtSessionHost host(&power);
    CtolkaApp app(host);
    app.uiLanguage = language;

    Register_Callback(&OnHeaterReady);
    copySampleModel();
    CreateDefaultProfile();

    const FolderResult work = workFolder();
    if (!work.ok()) {
        prompt.ask(work.error, PromptButtons::Ok, PromptIcon::Error, uiText(PEXA_TEXT("Notice")));
        return 1;
    }
    SingleInstance instance;
    // The lock belongs to the user, so two starts with different working
    // folders still find each other; the hand-over socket lives beside it.
    std::string lockError;
    const std::filesystem::path lockFile = userLockFile(lockError);
    if (lockFile.empty()) {
        prompt.ask(lockError, PromptButtons::Ok, PromptIcon::Error, uiText(PEXA_TEXT("Notice")));
        return 1;
    }
    const SingleInstance::Result claim = instance.acquire(lockFile);
    if (claim == SingleInstance::Result::AlreadyRunning && !options.startupFile.empty())
        return handOverStartupFile(instance, options.startupFile, prompt);
    if (!startsAfterClaim(instance, claim, prompt)) return 1;

    SimulatorLauncher simulator;
    if (options.simulator) {
        const QString link = QString::fromStdString((work.path / "ttyPEXA-sim").string());
        if (!simulator.start(link, options.simulatorTimeScale)) {
            prompt.ask(simulator.error().toStdString(), PromptButtons::Ok, PromptIcon::Error,
                       uiText(PEXA_TEXT("Notice")));
            return 1;
        }
    }

    // The splash stands in front while the window and its GL view are built,
    // and closes itself two seconds after it appeared.
    auto* splash = new CSplashWnd;
    splash->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    CMainFrame frame(app, prompt);
    frame.setStatusLog(options.statusLog);
    prompt.setParent(&frame);
    host.setFrame(&frame);
    frame.show();
    frame.setAcceptDrops(false);
    frame.updateTitle();

    // Files a second start hands over are opened here as if chosen with Open.
    FileHandoverServer handover;
    if (!handover.listen(handoverSocketPath(instance.lockFile())))
        std::fprintf(stderr, "Pexa: files from a second start cannot be taken: %s\n",
                     handover.error().toLocal8Bit().constData());
    QObject::connect(&handover, &FileHandoverServer::fileHandedOver, &frame, [&frame](const QString& path) {
        if (frame.isMinimized()) frame.showNormal();
        frame.raise();
        frame.activateWindow();
        frame.view()->openHandedFile(path.toStdString());
    });

    power.onPrepareForSleep = [&app](bool goingToSleep) {
        if (goingToSleep) {
            app.onSuspendRequest();
        } else {
            app.onResumeFromSleep();
            QTimer::singleShot(5000, [&app] { app.resumeSettled(); });
        }
    };

    QObject::connect(&frame, &CMainFrame::shutDownComplete, &qapp, [&] {
        frame.close();
        simulator.stop();
        QCoreApplication::exit(kExitCodeNormal);
    });

    QTimer poll;
    poll.setInterval(1000);
    QObject::connect(&poll, &QTimer::timeout, [] { PrinterPoll(); });
    poll.start();

    // A profile that cannot be used as it is: said once, from inside the
    // event loop like the start-up file below.
    if (const std::string problem = profileProblem(); !problem.empty()) {
        QTimer::singleShot(0, &frame, [&prompt, problem] {
            prompt.ask(problem, PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
        });
    }

    // Opened from inside the event loop: a message about the file waits for
    // the user while the poll and the timers go on.
    if (!options.startupFile.empty()) {
        app.startupFile = options.startupFile;
        QTimer::singleShot(0, &frame, [&frame] { frame.view()->sendMessage(UM_OPEN_STARTUP_FILE); });
    }

    if (!options.screenshotFile.empty()) {
        QTimer::singleShot(options.screenshotDelayMs, &frame, [&] {
            const QString file = QString::fromStdString(options.screenshotFile);
            if (!frame.grab().save(file, "PNG"))
                std::fprintf(stderr, "Pexa: the screenshot could not be saved to %s\n",
                             options.screenshotFile.c_str());
            if (options.quitAfterScreenshot) {
                poll.stop();
                app.shutDown();
                simulator.stop();
                QCoreApplication::exit(kExitCodeNormal);
            }
        });
    }

    const int code = qapp.exec();
    poll.stop();
    // No driver thread may call into the window once it goes.
    Register_Callback(nullptr);
    app.driver.disconDevice();
    host.setFrame(nullptr);
    return code;
}
