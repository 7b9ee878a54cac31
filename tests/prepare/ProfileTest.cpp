/*
 * Tests the per-user profile tolka.ini under XDG_CONFIG_HOME/Pexa. CreateDefaultProfile writes the
 * default text only when no file exists. ReadProfileValue returns "NOT FOUND" for an absent
 * section or key, while WriteProfileValue edits the file in place and reports whether it could.
 * When the profile cannot be used, profileProblem describes what is wrong and ReadProfileSetting
 * supplies defaults. Each test gets its own scratch folder through the fixture.
 */
#include "app/prepare/Profile.h"
#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The reference copy of the default text, which the first-start test compares byte for byte.
const std::string kDefaultFixture = PEXA_SOURCE_DIR "/tests/data/prepare/default-tolka.ini";

// Points the per-user folder at a scratch folder for one test.
class ProfileTest : public ::testing::Test {
protected:
    // Every profile call in a test resolves to this scratch folder, and the variable is unset
    // again afterwards.
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    std::filesystem::path folder() const { return dir.path() / "Pexa"; }
    std::filesystem::path file() const { return folder() / "tolka.ini"; }
    // Writes raw bytes as the profile, creating the folder first so the file can be placed in it.
    void writeProfile(const std::string& text) {
        std::filesystem::create_directories(folder());
        stltest::writeBytes(file(), text);
    }
    std::string profileText() const { return stltest::readBytes(file()); }

    stltest::ScratchDir dir;
};

}  // namespace

TEST_F(ProfileTest, FirstStartWritesTheDefaultTextByteForByte) {
    // Reading before any file exists yields the marker rather than failing.
    EXPECT_EQ(ReadProfileValue("Profile", "safemode"), "NOT FOUND");  // no file yet
    ASSERT_TRUE(CreateDefaultProfile());
    EXPECT_EQ(profileText(), stltest::readBytes(kDefaultFixture));
    EXPECT_EQ(profileText(), defaultProfileText());

    const std::string safemode = ReadProfileValue("Profile", "safemode");
    const std::string fwv = ReadProfileValue("Profile", "fwv");
    EXPECT_EQ(safemode, "1");  // an independent copy, unchanged by the second read
    EXPECT_EQ(fwv, "3.7");
    // Section and key names match regardless of case.
    EXPECT_EQ(ReadProfileValue("MATERIAL2", "Layer_Height"), "300");
    EXPECT_EQ(ReadProfileValue("material1", "temperature"), "230");
    // A key missing from an existing section also reads as "NOT FOUND".
    EXPECT_EQ(ReadProfileValue("material1", "start_Code"), "NOT FOUND");
}

TEST_F(ProfileTest, ExistingProfileIsNeverChangedAtStart) {
    const std::string onlyProfile = "[Profile]\r\nsupport=1\r\nmaterials_select=0\r\n";
    writeProfile(onlyProfile);
    ASSERT_TRUE(CreateDefaultProfile());
    // Start-up keeps the existing file as is, so settings it lacks stay missing.
    EXPECT_EQ(profileText(), onlyProfile);
    EXPECT_EQ(ReadProfileValue("Profile", "support"), "1");
    EXPECT_EQ(ReadProfileValue("material1", "print_speed"), "NOT FOUND");
    EXPECT_EQ(ReadProfileValue("Profile", "fill_density"), "NOT FOUND");
    EXPECT_EQ(ReadProfileValue("Nowhere", "support"), "NOT FOUND");
}

TEST_F(ProfileTest, LongValuesReadBackCutTo79Characters) {
    ASSERT_TRUE(CreateDefaultProfile());
    // At 79 the value comes back whole; at 80 and 100 only the first 79 characters come back.
    for (std::size_t length : {79u, 80u, 100u}) {
        const std::string value(length, '7');
        ASSERT_TRUE(WriteProfileValue("Profile", "fwv", value));
        EXPECT_EQ(ReadProfileValue("Profile", "fwv"), value.substr(0, 79)) << length;
    }
    // A cut never splits a character.
    const std::string wide = std::string(78, 'a') + "\xC3\xA9\xC3\xA9";
    ASSERT_TRUE(WriteProfileValue("Profile", "fwv", wide));
    // 78 "a" plus one é make 79 characters in 80 bytes, so the second é is dropped and the first
    // stays whole.
    EXPECT_EQ(ReadProfileValue("Profile", "fwv"), wide.substr(0, 80));
}

TEST_F(ProfileTest, WriteChangesOnlyWhatItMust) {
    ASSERT_TRUE(CreateDefaultProfile());
    const std::string base = profileText();
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        std::string (*expected)(std::string);
    };
    // Each case builds the file it expects by a small text edit of the default; 14 and 9 are the
    // lengths of the matched texts.
    const Case cases[] = {
        {"existing key, other spelling", "MATERIAL1", "Print_Speed", "110",
         [](std::string t) { return t.replace(t.find("print_speed=40"), 14, "print_speed=110"); }},
        {"new key goes at the end of its section", "Profile", "last_dir", "5",
         [](std::string t) { return t.insert(t.find("fwv=3.7\r\n") + 9, "last_dir=5\r\n"); }},
        {"new section at the end", "extra", "a", "-1.5",
         [](std::string t) { return t + "\r\n[extra]\r\na=-1.5\r\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the untouched default text.
        writeProfile(base);
        ASSERT_TRUE(WriteProfileValue(c.section, c.key, c.value));
        EXPECT_EQ(profileText(), c.expected(base));
        EXPECT_EQ(ReadProfileValue(c.section, c.key), c.value);
    }
    // Nothing but the profile is left in its folder (the write went through a temporary file).
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder())) ++entries;
    // A single entry means no temporary file was left beside the profile.
    EXPECT_EQ(entries, 1u);
}

TEST_F(ProfileTest, WritesIntoSparseOrMissingFiles) {
    ASSERT_TRUE(WriteProfileValue("Profile", "support", "1"));  // no file yet
    // A missing file gets its section header and the key, with CRLF line ends.
    EXPECT_EQ(profileText(), "[Profile]\r\nsupport=1\r\n");

    // Hand-edited: LF lines, no final line break, spaces around the equals sign.
    writeProfile("[Profile]\nsupport = 0\n[material1]\nprint_speed=40");
    EXPECT_EQ(ReadProfileValue("profile", "SUPPORT"), "0");
    ASSERT_TRUE(WriteProfileValue("material1", "temperature", "215"));
    // The hand-edited lines keep their LF ends, and the appended key adds the missing line break
    // in CRLF before its own line.
    EXPECT_EQ(profileText(), "[Profile]\nsupport = 0\n[material1]\nprint_speed=40\r\ntemperature=215\r\n");
    EXPECT_EQ(ReadProfileValue("material1", "print_speed"), "40");
}

TEST_F(ProfileTest, RefusesTextThatWouldBreakTheFile) {
    ASSERT_TRUE(CreateDefaultProfile());
    const std::string base = profileText();
    // Line breaks in a value, "=" in a key, "]" in a section name and an empty section name are
    // all refused.
    EXPECT_FALSE(WriteProfileValue("Profile", "support", "1\r\n[Profile]\r\nsafemode=0"));
    EXPECT_FALSE(WriteProfileValue("Profile", "a=b", "1"));
    EXPECT_FALSE(WriteProfileValue("Pro]file", "support", "1"));
    EXPECT_FALSE(WriteProfileValue("", "support", "1"));
    EXPECT_EQ(profileText(), base);
    EXPECT_EQ(ReadProfileValue("Profile", "safemode"), "1");
}

// A profile that cannot be used as it is: each kind is said (once, by
// start-up), the defaults stand in for what is missing, and the file stays
// as the user left it.
TEST_F(ProfileTest, BrokenProfileIsSaidAndDefaultsStandIn) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    // Three cases replace the file itself; the last is a readable profile that lacks keys.
    const Case cases[] = {
        {"random bytes", [&] { writeProfile(std::string("\x9c\x01\xff\x00zz\x7f=\x80", 10)); }, "holds no settings"},
        {"a folder", [&] { fs::create_directories(file()); }, "it is a folder"},
        {"a dangling link",
         [&] {
             fs::create_directories(folder());
             fs::create_symlink(folder() / "gone.ini", file());
         },
         "the link points nowhere"},
        {"missing keys", [&] { writeProfile("[Profile]\r\nsupport=1\r\n"); },
         "lacks these settings: Profile/fill_density, Profile/platform_adhesion, Profile/metric, "
         "Profile/safemode, Profile/materials_select and 129 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        c.make();
        // The message names the kind of problem and the path of the profile.
        const std::string said = profileProblem();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_NE(said.find(file().string()), std::string::npos) << said;

        // Never "NOT FOUND" as a setting: millimetres, the expected
        // firmware, the default temperature.
        EXPECT_EQ(ReadProfileSetting("Profile", "metric"), "0");
        EXPECT_EQ(ReadProfileSetting("Profile", "fwv"), "3.7");
        EXPECT_EQ(ReadProfileSetting("material2", "temperature"), "230");

        // Start-up and a write leave the user's file (or link) alone.
        const auto before = fs::symlink_status(file()).type();
        const std::string text = fs::is_regular_file(file()) ? profileText() : std::string();
        EXPECT_TRUE(CreateDefaultProfile());
        // Only the missing-keys file can still be written to; the other kinds refuse writes.
        if (std::string(c.name) != "missing keys") EXPECT_FALSE(WriteProfileValue("Profile", "support", "0"));
        EXPECT_EQ(fs::symlink_status(file()).type(), before);
        // The missing-keys file was just written to, so only the other cases compare text.
        if (fs::is_regular_file(file()) && std::string(c.name) != "missing keys") EXPECT_EQ(profileText(), text);
    }
    fs::remove_all(folder());
    // Once the broken profile is gone, start-up writes the default again and no problem is
    // reported.
    ASSERT_TRUE(CreateDefaultProfile());
    EXPECT_EQ(profileProblem(), "");
}
