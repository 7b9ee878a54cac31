// main() of the GUI tests: a QApplication with the view's GL format and a
// profile of our own (defaults: millimetres) for the whole run.
#include "app/geometry/StageWidget.h"
#include "app/prepare/Profile.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Address sanitizer builds: no leak report here. The system's D-Bus and
// GL driver libraries keep allocations until exit (the driver's stacks
// cannot even be unwound once it is unloaded); the plain C++ tests of the
// view still check for leaks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    // A profile of our own with its defaults (millimetres).
    const auto config = std::filesystem::temp_directory_path() /
                        ("pexa-view-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    CreateDefaultProfile();
    StageWidget::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(config);
    return result;
}
