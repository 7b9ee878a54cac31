// Saves pictures of the 3D view for a visual check under xvfb-run:
//   view-empty-stage.png   the empty stage from the start camera
//   view-two-cubes.png     two 50 mm cubes just opened, the first selected
//   view-dragged-red.png   the first cube dragged over the stage edge
//   view-grid-above.png    the empty stage and its grid seen from straight above
//   view-grid-low.png      the same seen from 60 mm above the stage
//   view-inch-grid.png     the stage with the inch grid
// Usage: view_screenshots OUTPUT_FOLDER
#include "tests/view/ViewTestSupport.h"

#include "app/geometry/CameraControl.h"
#include "app/prepare/OpenModelFlow.h"
#include "app/prepare/Profile.h"

#include <QApplication>
#include <QImage>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct QuietHost : OpenFlowHost {
    void repaintView() override {}
    void setViewEnabled(bool) override {}
    void showLoading(const std::string&) override {}
    void hideLoading() override {}
    void finishLoading() override {}
    void updatePrintEstimate() override {}
};

bool save(StageWidget& widget, const fs::path& file) {
    QApplication::processEvents();
    const bool ok = widget.grabFramebuffer().save(QString::fromStdString(file.string()));
    std::printf("%s %s\n", ok ? "saved" : "FAILED", file.c_str());
    return ok;
}

std::string writeCube(const fs::path& file) {
    Mesh cube = scenetest::boxMesh({0, 0, 0}, {50, 50, 50});
    StlFile status;
    writeAsciiStl({&cube}, status, stlPathFromFs(file), true, nullptr);
    return file.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    const fs::path scratch = fs::temp_directory_path() / ("pexa-view-shots-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    CreateDefaultProfile();

    StageWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    SceneState scene;
    UndoHistory history;
    ScriptedPrompt prompt;
    viewtest::loadPictureMeshes(scene, PEXA_SOURCE_DIR);
    StageWidget widget(scene, history, prompt);
    viewtest::showAndWait(widget, 840, 600);

    bool ok = save(widget, out / "view-empty-stage.png");

    StlFile stlFile;
    QuietHost host;
    OpenModelFlow flow(scene, history, stlFile, prompt, host);
    prompt.openResults.push_back({writeCube(scratch / "cube-a.stl"), writeCube(scratch / "cube-b.stl")});
    flow.OpenModelFiles();
    const QPoint firstTop = viewtest::project(widget, scene, {44.5f, 44.5f, 50});
    viewtest::click(widget, firstTop);
    ok = save(widget, out / "view-two-cubes.png") && ok;

    // The grabbed point follows the cursor: 30 mm to the right, over the edge.
    const QPoint past = viewtest::project(widget, scene, {44.5f + 30, 44.5f, 50});
    viewtest::drag(widget, firstTop, past);
    ok = save(widget, out / "view-dragged-red.png") && ok;

    scene.models.clear();
    const SceneState start;
    for (const auto& [file, height] : {std::pair{"view-grid-above.png", 0.99f * start.orbitDistance},
                                       std::pair{"view-grid-low.png", 60.0f}}) {
        scene.orbitPolar = std::acos(-height / scene.orbitDistance);
        scene.eye = camera::eyeFromOrbit(scene.orbitAzimuth, scene.orbitPolar, scene.orbitDistance);
        widget.update();
        ok = save(widget, out / file) && ok;
    }
    scene.orbitPolar = start.orbitPolar;
    scene.eye = start.eye;
    widget.setInchGrid(true);
    ok = save(widget, out / "view-inch-grid.png") && ok;

    fs::remove_all(scratch);
    return ok ? 0 : 1;
}
