#include "app/printer/SingleInstance.h"
#include "app/ui/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_EQ(second.acquire(lock), SingleInstance::Result::Acquired);
}

// Another process holding the lock counts the same; its end frees the lock.
TEST_F(SingleInstanceTest, LockHeldByAnotherProcess) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance holder;
        char c = holder.acquire(lock) == SingleInstance::Result::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    SingleInstance mine;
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
    EXPECT_FALSE(claimSingleInstance(instance, dir / "missing" / "Pexa.lock", prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_NE(prompt.asked[0].text.find("missing"), std::string::npos);
}
