// The 3D view under a software GL renderer (run under xvfb-run), with five
// models of 400,000 facets each:
//  - one full frame from buffer objects, as a ratio to the same frame from
//    client-side vertex arrays (how frames were drawn before) and to one GL
//    call per vertex;
//  - one orbit step while the mouse moves, as a ratio to the full frame
//    from client-side arrays;
//  - one pick over the same scene;
//  - choosing a 1,000,000-facet binary STL until its first frame is drawn,
//    as a ratio to one plain read of the file.
#include "app/controls/LoadingDialog.h"
#include "app/geometry/Picking.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/StageWidget.h"
#include "app/geometry/StlFile.h"
#include "app/prepare/OpenModelFlow.h"
#include "app/prepare/Profile.h"
#include "app/prepare/QtOpenFlowHost.h"
#include "app/ui/ScriptedPrompt.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// paintGL is what a frame costs; the benchmark calls it directly.
class BenchWidget : public StageWidget {
public:
    using StageWidget::StageWidget;
    using StageWidget::paintGL;
};

// A closed sphere of about `facets` triangles with per-facet normals.
Mesh sphere(int facets, float radius, Vec3f centre) {
    const int rings = static_cast<int>(std::sqrt(facets / 2.0));
    const int segments = facets / (2 * rings);
    Mesh m;
    auto& out = m.facets.edit();
    out.reserve(static_cast<std::size_t>(2 * rings * segments));
    auto point = [&](int r, int s) {
        const float theta = 3.14159265f * r / rings;
        const float phi = 6.2831853f * s / segments;
        return Vec3f{centre.x + radius * std::sin(theta) * std::cos(phi),
                     centre.y + radius * std::sin(theta) * std::sin(phi),
                     centre.z + radius * std::cos(theta)};
    };
    auto normal = [](Vec3f a, Vec3f b, Vec3f c) {
        const Vec3f u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        return Vec3f{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3f a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            out.push_back({normal(a, b, c), a, b, c});
            out.push_back({normal(a, c, d), a, c, d});
        }
    while (out.size() < static_cast<std::size_t>(facets)) out.push_back(out.back());
    return m;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeIt(const std::function<void()>& work) {
    const auto t0 = Clock::now();
    work();
    return ms(Clock::now() - t0);
}

struct NoPrompt : ScriptedPrompt {};

}  // namespace

int main(int argc, char** argv) {
    const fs::path scratch = fs::temp_directory_path() / ("pexa-view-bench-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    ::setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    CreateDefaultProfile();
    StageWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);

    // Five models of 400,000 facets, arranged as the open flow places them.
    SceneState scene;
    UndoHistory history;
    NoPrompt prompt;
    for (int i = 0; i < 5; ++i)
        scene.models.push_back(makeModelEntry(sphere(400000, 22, {0, 0, 0}), L"/bench/sphere.stl", 20000084));
    placeNewModels(scene, prompt);
    checkPrintableArea(scene);
    std::size_t total = 0;
    for (const ModelEntry& m : scene.models) total += m.placedMesh.facets.size();

    BenchWidget widget(scene, history, prompt);
    widget.resize(840, 600);
    widget.show();
    for (int i = 0; i < 50 && !widget.isValid(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    widget.grabFramebuffer();

    using Source = Renderer::MeshSource;
    // A frame at rest, drawn from the given source; the first of each source
    // is a warm-up (buffer objects are uploaded there).
    auto frame = [&](Source source) {
        widget.renderer().setMeshSource(source);
        widget.makeCurrent();
        const double t = timeIt([&] { widget.paintGL(); });
        widget.doneCurrent();
        return t;
    };
    // Taken in turns, so that a change of the machine's load falls on both.
    frame(Source::ClientArrays);
    frame(Source::BufferObjects);
    frame(Source::OneCallPerVertex);
    std::vector<double> clientTimes, bufferTimes, perVertexTimes;
    for (int i = 0; i < 15; ++i) {
        clientTimes.push_back(frame(Source::ClientArrays));
        bufferTimes.push_back(frame(Source::BufferObjects));
        if (i % 3 == 0) perVertexTimes.push_back(frame(Source::OneCallPerVertex));
    }
    widget.renderer().setMeshSource(Source::BufferObjects);
    const double clientArrays = median(clientTimes);
    const double perVertex = median(perVertexTimes);
    const double buffers = median(bufferTimes);
    std::printf("full frame, %zu facets in 5 models: buffer objects %.1f ms, client-side arrays %.1f ms "
                "(ratio %.2fx, target <= 1x), one call per vertex %.1f ms (ratio %.2fx, target <= 0.85x)\n",
                total, buffers, clientArrays, buffers / clientArrays, perVertex, buffers / perVertex);

    // An orbit: the left button pressed on empty space high in the view, then
    // one move and the frame it causes per step.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    };
    QPoint cursor(420, 110);
    send(QEvent::MouseButtonPress, cursor, Qt::LeftButton, Qt::LeftButton);
    std::vector<double> orbit;
    for (int i = 0; i < 8; ++i) {
        cursor += QPoint(6, 0);
        const double t = timeIt([&] {
            send(QEvent::MouseMove, cursor, Qt::NoButton, Qt::LeftButton);
            widget.makeCurrent();
            widget.paintGL();
            widget.doneCurrent();
        });
        if (i > 0) orbit.push_back(t);  // the first makes the reduced copies, once per mesh
    }
    send(QEvent::MouseButtonRelease, cursor, Qt::LeftButton, Qt::NoButton);
    const double step = median(orbit);
    std::printf("orbit step while the mouse moves: %.1f ms (median of %zu), %.2fx the full frame from "
                "client-side arrays (target <= 0.3x)\n",
                step, orbit.size(), step / clientArrays);
    const double a = buffers;

    // A pick at the first model, and one at empty space.
    std::vector<double> picks;
    std::uint32_t hit = 0;
    for (int i = 0; i < 5; ++i) {
        widget.makeCurrent();
        picks.push_back(timeIt([&] {
            hit = pickModelIdAt(widget.renderer(), scene, widget.panOffset(), 300, 250);
        }));
        widget.doneCurrent();
    }
    std::printf("pick over the same scene: %.1f ms (median of 5; hit %s), %.2fx one frame\n",
                median(picks), hit ? "a model" : "nothing", median(picks) / a);

    // Open a 1,000,000-facet binary file and draw its first frame.
    const fs::path big = scratch / "million.stl";
    {
        Mesh m = sphere(1000000, 40, {0, 0, 0});
        StlFile status;
        writeAsciiStl({&m}, status, stlPathFromFs(big), true, nullptr);
    }
    const double plainRead = median({timeIt([&] {
                                         std::ifstream in(big, std::ios::binary);
                                         std::vector<char> buffer(fs::file_size(big));
                                         in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                     }),
                                     timeIt([&] {
                                         std::ifstream in(big, std::ios::binary);
                                         std::vector<char> buffer(fs::file_size(big));
                                         in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                     }),
                                     timeIt([&] {
                                         std::ifstream in(big, std::ios::binary);
                                         std::vector<char> buffer(fs::file_size(big));
                                         in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                     })});

    std::vector<double> opens, loads;
    for (int round = 0; round < 3; ++round) {
        scene.models.clear();
        history.clear();
        QWidget view;
        pexaLoadingDialog loading;
        scene.progressDialog = &loading;
        QtOpenFlowHost host(view, widget, loading);
        StlFile stlFile;
        OpenModelFlow flow(scene, history, stlFile, prompt, host);
        prompt.openResults.push_back({big.string()});
        const auto t0 = Clock::now();
        flow.OpenModelFiles();
        const auto t1 = Clock::now();
        widget.makeCurrent();
        widget.paintGL();
        widget.doneCurrent();
        const auto t2 = Clock::now();
        loads.push_back(ms(t1 - t0));
        opens.push_back(ms(t2 - t0));
        scene.progressDialog = nullptr;
    }
    std::printf("open a %.1f MB binary STL of 1,000,000 facets to its first frame: %.0f ms "
                "(open flow %.0f ms, median of 3); one plain read of the file %.0f ms, ratio %.1fx\n",
                fs::file_size(big) / 1e6, median(opens), median(loads), plainRead, median(opens) / plainRead);

    fs::remove_all(scratch);
    return 0;
}
