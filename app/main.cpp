// Pexa: start-up in the order the session relies on (callback, sample model,
// profile, single instance, window, start-up file, poll timer), then the
// event loop until the user agrees to exit.
#include "app/controls/SplashWindow.h"
#include "app/geometry/StageWidget.h"
#include "app/prepare/Profile.h"
#include "app/prepare/WorkFolder.h"
#include "app/printer/CtolkaApp.h"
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

std::string translateText(const char* english) {
    return QCoreApplication::translate("Pexa", english).toStdString();
}

// PEXA_LANG (en, ko, zh_CN) or the system locale; returns the language
// identifier the session keeps.
std::uint16_t installTranslator(QApplication& qapp, QTranslator& translator) {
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
    if (lang != "en" && translator.load(":/i18n/pexa_" + lang + ".qm")) qapp.installTranslator(&translator);
    setTextTranslator(&translateText);
    return id;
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
    // The stage's GL context format is fixed before any window exists.
    StageWidget::setDefaultSurfaceFormat();
    QApplication qapp(argc, argv);
#ifdef PEXA_HAVE_TRANSLATIONS
    Q_INIT_RESOURCE(pexa_translations);
#endif
    QCoreApplication::setApplicationName("Pexa");
    QTranslator translator;
    const std::uint16_t language = installTranslator(qapp, translator);

    QStringList qargs = QCoreApplication::arguments();
    std::vector<std::string> args;
    for (int i = 1; i < qargs.size(); ++i) {
        if (qargs[i] == "--help" || qargs[i] == "-h") {
            std::fputs(launchUsage().c_str(), stdout);
            return 0;
        }
        args.push_back(qargs[i].toStdString());
    }
    const LaunchOptions options = parseLaunchOptions(args, std::getenv("PEXA_SIMULATOR"));
    if (!options.error.empty()) {
        std::fprintf(stderr, "Pexa: %s\n%s", options.error.c_str(), launchUsage().c_str());
        return 2;
    }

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
    if (!claimSingleInstance(instance, work.path / "Pexa.lock", prompt)) return 1;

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

    if (!options.startupFile.empty()) {
        app.startupFile = options.startupFile;
        frame.view()->sendMessage(UM_OPEN_STARTUP_FILE);
    }

    QTimer poll;
    poll.setInterval(1000);
    QObject::connect(&poll, &QTimer::timeout, [] { PrinterPoll(); });
    poll.start();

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
