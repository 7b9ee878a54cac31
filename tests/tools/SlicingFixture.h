// Slices scenes with the application's own slicing job, through the real
// bridge and the real engine, in a private profile and working folder.
#pragma once

#include "app/prepare/SliceJob.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/prepare/PrepareTestEnv.h"

inline const std::string kBridgeBin = PEXA_BINARY_DIR "/bin";
inline const std::string kDefinitions = PEXA_TEST_CURA_DEFINITIONS;

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct ProcessResult {
    int exitCode = -1;
    std::string err;
};

// Runs the bridge program with these arguments; `env` entries replace the
// caller's PEXA_CURA_* variables. Its standard error goes to errFile.
inline ProcessResult runBridgeProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                      const std::filesystem::path& errFile) {
    std::vector<std::string> all = {kBridgeBin + "/CuraEngine"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy(env);
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PEXA_CURA_", 0) != 0) envCopy.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    ProcessResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}


class SlicingFixture : public PrepareTestEnv {
protected:
    void SetUp() override {
        PrepareTestEnv::SetUp();
        ::unsetenv("PEXA_CURA_ENGINE");
        ::setenv("PEXA_CURA_DEFINITIONS", kDefinitions.c_str(), 1);
        slicer.prompt = &prompt;
        slicer.programFolder = kBridgeBin;
    }
    void TearDown() override {
        ::unsetenv("PEXA_CURA_DEFINITIONS");
        PrepareTestEnv::TearDown();
    }
    // The G-code of one job over the scene; expects the job to succeed.
    std::string slice(const SceneState& scene) {
        slicer.JobStatus = 0;
        slicer.PrepareSliceJob(scene);
        EXPECT_EQ(slicer.JobStatus, 0) << slicer.lastFailure;
        EXPECT_TRUE(prompt.asked.empty());
        return readAll(work / "result.gcode");
    }
    std::string slice(const Mesh& mesh) {
        SceneState scene;
        scene.models.push_back(modelOf(mesh));
        return slice(scene);
    }
    ScriptedPrompt prompt;
    kvSliceManager slicer;
};
