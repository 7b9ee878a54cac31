// Saves pictures of the tool dialogs for a visual check under xvfb-run:
// the four edit pages, the settings dialog, both calibration dialogs and
// the splash window. PEXA_LANG=ko or zh_CN shows them translated (texts
// still waiting in res/translations/pending/ included); QT_SCALE_FACTOR=2
// shows them at 200 %.
// Usage: dialog_screenshots OUTPUT_FOLDER
#include "app/controls/RoundDial.h"
#include "app/controls/RoundedSlider.h"
#include "app/controls/SplashWindow.h"
#include "app/geometry/EditDialog.h"
#include "app/geometry/EditPages.h"
#include "app/prepare/PrintDialog.h"
#include "app/prepare/Profile.h"
#include "app/printer/CtolkaApp.h"
#include "app/ui/AutoCalibrationDialog.h"
#include "app/ui/CalibrationDialog.h"
#include "app/ui/ScriptedPrompt.h"
#include "app/ui/UiText.h"
#include "tests/printer/RecordingSessionHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QTextStream>
#include <QTranslator>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Texts not yet merged into the .ts files, read from the pending lists.
class PendingTranslator : public QTranslator {
public:
    // Reads every .tsv file in the folder and skips lines with fewer than four tab-separated
    // columns. The key joins column 0 (context) and column 1 (source) with a unit separator, and
    // the value is the requested column. A later line with the same key overwrites an earlier one.
    // Returns true only if at least one text was read.
    bool load(const QString& folder, int column) {
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.tsv")})) {
            QFile file(QDir(folder).filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            QTextStream in(&file);
            while (!in.atEnd()) {
                const QStringList cols = in.readLine().split(QLatin1Char('\t'));
                if (cols.size() >= 4) texts_.insert(cols[0] + QLatin1Char('\x1f') + cols[1], cols[column]);
            }
        }
        return !texts_.isEmpty();
    }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // The disambiguation and plural count are ignored. A pair that is not in the table yields
        // an empty string, which Qt treats as no translation, so the next translator or the
        // English source is used.
        return texts_.value(QString::fromUtf8(context) + QLatin1Char('\x1f') + QString::fromUtf8(source));
    }
    // Reports whether any text was loaded, so Qt can tell whether this translator holds texts.
    bool isEmpty() const override { return texts_.isEmpty(); }

private:
    QHash<QString, QString> texts_;
};

// Answers every message with 0, so the dialogs can run without a main window to receive their
// messages.
struct NullView : MessageTarget {
    std::intptr_t sendMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
};

// Shows the widget, lets layout and painting settle, then grabs the widget and writes the picture
// to file. Prints whether the save worked and returns the same result.
bool save(QWidget& widget, const fs::path& file) {
    widget.show();
    // Ten rounds of event processing, each up to 20 ms, give deferred layouts and repaints time to
    // run before the grab.
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool ok = widget.grab().save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", ok ? "saved" : "FAILED", file.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks a usage error, distinct from 1 for a picture that failed to save.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    // The config folder is named after the process id, so parallel runs never share it.
    // XDG_CONFIG_HOME is pointed at it before CreateDefaultProfile, so the profile is written
    // there.
    const fs::path config = fs::temp_directory_path() / ("pexa-dialog-shots-" + std::to_string(::getpid()));
    fs::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    CreateDefaultProfile();
    WriteProfileValue("Profile", "metric", "1");  // the position page with its inch labels

    QApplication app(argc, argv);
#ifdef PEXA_HAVE_TRANSLATIONS
    Q_INIT_RESOURCE(pexa_translations);
#endif
    const QString lang = qEnvironmentVariable("PEXA_LANG");
    QTranslator merged;
    PendingTranslator pending;
    // Translations load only for ko and zh_CN. Any other value, or none, leaves the dialogs in
    // English.
    if (lang == "ko" || lang == "zh_CN") {
        if (merged.load(":/i18n/pexa_" + lang + ".qm")) app.installTranslator(&merged);
        // Column 2 of the pending lists holds Korean and column 3 holds Chinese. Qt asks the most
        // recently installed translator first, so pending texts take precedence over the merged
        // .qm file.
        if (pending.load(QStringLiteral(PEXA_SOURCE_DIR "/res/translations/pending"), lang == "ko" ? 2 : 3))
            app.installTranslator(&pending);
        // Routes the program's own English strings through the installed Qt translators under the
        // context "Pexa".
        setTextTranslator([](const char* english) {
            return QCoreApplication::translate("Pexa", english).toStdString();
        });
    }

    NullView view;
    ScriptedPrompt prompt;
    RecordingSessionHost host;
    CtolkaApp session(host);
    bool ok = true;

    tolkaEditDialog edit(nullptr, view, prompt);
    // The dialog lives on the stack, so closing it must not make Qt delete it. The other dialogs
    // below clear the same flag for the same reason.
    edit.setAttribute(Qt::WA_DeleteOnClose, false);
    const char* pages[] = {"edit-position.png", "edit-size.png", "edit-rotation.png", "edit-color.png"};
    // Pages 0 to 3 match the file names in pages. Page 0 gets a slider at 30, and page 2 gets its
    // third dial and field at 90, so the shots show values other than the defaults.
    for (int i = 0; i < 4; ++i) {
        edit.showPage(i);
        if (i == 0) edit.positionPage()->slider(0)->setValue(30);
        if (i == 2) {
            edit.rotationPage()->dial(2)->setValue(90);
            edit.rotationPage()->field(2)->setText("90");
        }
        // save is evaluated first, so an earlier failure never skips a later picture; ok stays
        // false once any save fails.
        ok = save(edit, out / pages[i]) && ok;
    }
    edit.hide();

    tolkaPrintDialog settings(nullptr, view, prompt, session);
    settings.setAttribute(Qt::WA_DeleteOnClose, false);
    ok = save(settings, out / "settings.png") && ok;
    settings.hide();

    tolkaEditTab1 manual(nullptr, view, session);
    manual.setAttribute(Qt::WA_DeleteOnClose, false);
    manual.setStepEnabled(true);
    ok = save(manual, out / "calibration.png") && ok;
    manual.hide();

    tolkaEditTab6 automatic(nullptr, view, session, prompt);
    automatic.setAttribute(Qt::WA_DeleteOnClose, false);
    automatic.setControlsEnabled(true);
    ok = save(automatic, out / "auto-calibration.png") && ok;
    automatic.hide();

    auto* splash = new CSplashWnd;
    ok = save(*splash, out / "splash.png") && ok;
    splash->close();

    // Removes the temporary config folder. The exit code is 0 only if every picture was saved.
    fs::remove_all(config);
    return ok ? 0 : 1;
}
