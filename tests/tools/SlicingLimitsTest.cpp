// The slicing job with our bridge and the real (or a stand-in) engine: a
// profile at each edge of every range slices to a job the printer can take;
// an engine that never returns and a mesh file that is a FIFO end within
// their bounds, with a reason, leaving no process and no temporary file.
#include "app/prepare/JobFile.h"
#include "app/prepare/SettingRanges.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/prepare/PrepareTestEnv.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SlicingLimitsTest : public PrepareTestEnv {
protected:
    void SetUp() override {
        PrepareTestEnv::SetUp();
        ::unsetenv("PEXA_CURA_ENGINE");
        ::setenv("PEXA_CURA_DEFINITIONS", PEXA_TEST_CURA_DEFINITIONS, 1);
        slicer.prompt = &prompt;
        slicer.programFolder = PEXA_BINARY_DIR "/bin";
        scene.models.push_back(modelOf(cubeMesh()));
    }
    void TearDown() override {
        ::unsetenv("PEXA_CURA_DEFINITIONS");
        ::unsetenv("PEXA_CURA_ENGINE");
        PrepareTestEnv::TearDown();
    }
    // Files the bridge keeps beside its output while it works.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(work))
            if (e.path().filename().string().rfind(".", 0) == 0) out.push_back(e.path().filename().string());
        return out;
    }
    ScriptedPrompt prompt;
    kvSliceManager slicer;
    SceneState scene;
};

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Every setting at its lowest, then at its highest value, with and
// without raft and support (so both branches' settings are used).
TEST_F(SlicingLimitsTest, EveryRangeEdgeSlicesToAPrintableJob) {
    for (bool highest : {false, true}) {
        for (bool raftAndSupport : {false, true}) {
            SCOPED_TRACE(std::string(highest ? "highest" : "lowest") + (raftAndSupport ? ", raft and support" : ""));
            fs::remove(config / "Pexa" / "tolka.ini");
            ASSERT_TRUE(CreateDefaultProfile());
            for (const SettingRange& r : settingRanges()) {
                const std::string section = std::string(r.key) == "fill_density" ? "Profile" : "material1";
                ASSERT_TRUE(WriteProfileValue(section, r.key, number(highest ? r.max : r.min)));
            }
            ASSERT_TRUE(WriteProfileValue("Profile", "platform_adhesion", raftAndSupport ? "1" : "0"));
            ASSERT_TRUE(WriteProfileValue("Profile", "support", raftAndSupport ? "1" : "0"));
            slicer.JobStatus = 0;
            EXPECT_TRUE(slicer.PrepareSliceJob(scene)) << slicer.lastFailure;
            EXPECT_EQ(slicer.JobStatus, 0);
            EXPECT_TRUE(prompt.asked.empty());
            std::string gcode;
            EXPECT_TRUE(readJobFile(work / "result.pexa", gcode));
            EXPECT_NE(gcode.find(";LAYER:0"), std::string::npos);
        }
    }
}

// The engine hangs: the job ends at its time limit, the bridge passes the
// stop on to the engine and removes its temporary files.
TEST_F(SlicingLimitsTest, EngineThatNeverReturnsIsEndedWithTheBridge) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const fs::path engine = root / "engine";
    const fs::path pidFile = root / "engine.pid";
    writeAll(engine, "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nexec sleep 1000\n");
    ::chmod(engine.c_str(), 0755);
    ::setenv("PEXA_CURA_ENGINE", engine.c_str(), 1);
    slicer.timeLimit = 2s;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(slicer.PrepareSliceJob(scene));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_NE(slicer.lastFailure.find("did not finish within 2 seconds"), std::string::npos) << slicer.lastFailure;
    ASSERT_TRUE(fs::exists(pidFile));
    const pid_t pid = std::stoi(readAll(pidFile));
    pid_t reaped = 0;
    for (int i = 0; i < 300 && reaped == 0; ++i) {
        reaped = ::waitpid(pid, nullptr, WNOHANG);
        if (reaped == 0) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(reaped == pid || (reaped < 0 && ::kill(pid, 0) != 0)) << "the engine still runs";
    EXPECT_TRUE(leftovers().empty()) << leftovers().front();
    EXPECT_FALSE(fs::exists(work / "result.gcode"));
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A FIFO in place of the mesh file would hold the bridge forever on its open.
TEST_F(SlicingLimitsTest, FifoAsTheMeshFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((work / "mesh_bin").c_str(), 0600), 0);
    slicer.timeLimit = 30s;
    const auto began = std::chrono::steady_clock::now();
    std::int32_t status = 0;
    EXPECT_FALSE(slicer.RunSlicer(status, work / "result.pexa"));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_NE(slicer.lastFailure.find("is not a regular file"), std::string::npos) << slicer.lastFailure;
    EXPECT_TRUE(leftovers().empty()) << leftovers().front();
}

}  // namespace
