#include "app/controls/LoadingDialog.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(LoadingDialogTest, ShowsProgressAndClosesAtTheEnd) {
    pexaLoadingDialog dialog;
    dialog.start("Importing model...");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.text(), "Importing model...");
    EXPECT_EQ(dialog.position(), 0);

    dialog.setRange(0, 100);
    dialog.setPosition(40);
    EXPECT_EQ(dialog.position(), 40);
    EXPECT_TRUE(dialog.isVisible());
    dialog.setPosition(-5);
    EXPECT_EQ(dialog.position(), 0) << "kept within the range";

    dialog.setPosition(100);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);

    // A marquee (empty range) keeps running until 100.
    dialog.start("Preheating...");
    dialog.setRange(0, 0);
    dialog.setPosition(0);
    EXPECT_TRUE(dialog.isVisible());
    dialog.setPosition(100);
    EXPECT_FALSE(dialog.isVisible());

    // Shown again for the next file, from 0.
    dialog.start("Importing model...");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.position(), 0);
}

// A job that can be stopped gets a Cancel button; pressing it runs the
// job's stop, and the button goes when the job no longer offers one.
TEST(LoadingDialogTest, CancelRunsTheOfferedAction) {
    pexaLoadingDialog dialog;
    dialog.start("Slicing...");
    EXPECT_FALSE(dialog.cancelOffered());
    int cancels = 0;
    dialog.setCancelAction([&] { ++cancels; });
    EXPECT_TRUE(dialog.cancelOffered());
    QPushButton* button = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->accessibleName() == "Cancel") button = b;
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(cancels, 1);
    dialog.setCancelAction({});
    EXPECT_FALSE(dialog.cancelOffered());
}

}  // namespace
