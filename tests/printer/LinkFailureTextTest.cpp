// Why a found printer port could not be opened, in words the user can act on.
#include "app/printer/LinkFailureText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(LinkFailureTextTest, EachReasonInPlainWords) {
    const auto device = std::filesystem::temp_directory_path() / ("ttyPEXA-" + std::to_string(::getpid()));
    std::ofstream(device) << "";
    struct stat st {};
    ASSERT_EQ(::stat(device.c_str(), &st), 0);
    const group* owner = ::getgrgid(st.st_gid);
    ASSERT_NE(owner, nullptr);
    const std::string path = device.string();

    struct Case {
        int error;
        std::string says;
    };
    const Case cases[] = {
        {EACCES, "It belongs to the group \"" + std::string(owner->gr_name) + "\": join that group and log in again."},
        {EBUSY, "is in use by another program"},
        {ENODEV, "has gone away"},
        {EISDIR, "cannot be opened: Is a directory"},
    };
    for (const Case& c : cases) {
        const std::string text = linkFailureText(c.error, c.error == EISDIR ? "Is a directory" : "", path);
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
    std::filesystem::remove(device);
    // The device gone as well: the permission is still said, without a group.
    EXPECT_EQ(linkFailureText(EACCES, "", path),
              "The printer's port " + path + " cannot be opened: permission denied.");
}
