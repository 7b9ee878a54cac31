/*
 * Checks that the per-user lock admits one holder at a time. A second claim fails and brings up
 * exactly one notice. A lock held by another process counts the same until that process dies. An
 * unusable lock path is named in the prompt. The default lock location follows XDG_RUNTIME_DIR or
 * XDG_CONFIG_HOME, not PEXA_WORK_DIR. Each test works in a temporary folder that is removed
 * afterwards.
 */
#include "app/printer/SingleInstance.h"
#include "app/ui/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing one folder.
        dir = fs::temp_directory_path() / ("pexa-lock-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        lock = dir / "Pexa.lock";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, lock;
};

TEST_F(SingleInstanceTest, SecondStartIsToldAlreadyRunning) {
    SingleInstance first;
    ScriptedPrompt prompt;
    ASSERT_TRUE(claimSingleInstance(first, lock, prompt));
    // A successful claim asks the user nothing.
    EXPECT_TRUE(prompt.asked.empty());

    SingleInstance second;
    EXPECT_FALSE(claimSingleInstance(second, lock, prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "Already running.");
    EXPECT_EQ(prompt.asked[0].caption, "Notice");
    EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Question);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(first.held()) << "the first one is untouched";

    first.release();
    // The failed claim left `second` usable, so once `first` releases, the same object can take
    // the lock.
    EXPECT_EQ(second.acquire(lock), SingleInstance::Result::Acquired);
}

// Another process holding the lock counts the same; its end frees the lock.
TEST_F(SingleInstanceTest, LockHeldByAnotherProcess) {
    // The pipe makes the parent wait until the child has actually tried to take the lock; checking
    // earlier could find the lock still free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance holder;
        // The child reports whether it got the lock, then blocks in pause() while holding it until
        // it is killed.
        char c = holder.acquire(lock) == SingleInstance::Result::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    SingleInstance mine;
    // While the child holds the lock this fails; after the SIGKILL and the reap by waitpid, the
    // same object is expected to acquire it.
    EXPECT_EQ(mine.acquire(lock), SingleInstance::Result::AlreadyRunning);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.acquire(lock), SingleInstance::Result::Acquired);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SingleInstanceTest, UnusableLockPlaceIsExplained) {
    SingleInstance instance;
    ScriptedPrompt prompt;
    // The parent folder "missing" does not exist, and the prompt text is expected to name it.
    EXPECT_FALSE(claimSingleInstance(instance, dir / "missing" / "Pexa.lock", prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].text.find("missing"), std::string::npos);
}

// The lock belongs to the user: two starts with the same profile but
// different working folders are still one Pexa.
TEST_F(SingleInstanceTest, SameUserWithAnotherWorkFolderIsAlreadyRunning) {
    // The runtime folder is preferred when XDG_RUNTIME_DIR is set: the lock then sits directly in
    // `dir`, otherwise under config/Pexa.
    for (bool runtimeFolder : {true, false}) {
        SCOPED_TRACE(runtimeFolder ? "in the runtime folder" : "in the profile's folder");
        if (runtimeFolder) ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);

        ::setenv("PEXA_WORK_DIR", (dir / "work-a").c_str(), 1);
        SingleInstance first;
        ScriptedPrompt prompt;
        // The overload without a path chooses the user lock file itself, so changing PEXA_WORK_DIR
        // between the claims must not change it.
        ASSERT_TRUE(claimSingleInstance(first, prompt));
        ::setenv("PEXA_WORK_DIR", (dir / "work-b").c_str(), 1);
        SingleInstance second;
        EXPECT_FALSE(claimSingleInstance(second, prompt));
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, "Already running.");
        std::string error;
        const fs::path lock = userLockFile(error);
        EXPECT_EQ(lock.parent_path(), runtimeFolder ? dir : dir / "config" / "Pexa");
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("PEXA_WORK_DIR");
}
