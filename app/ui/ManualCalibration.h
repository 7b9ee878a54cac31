// The manual calibration dialog's close path: the printer leaves the mode,
// a step still waiting for the printer stops, and the step counter starts
// again from step 1. Plain C++ on the real driver.
#pragma once

class CtolkaApp;

// Runs while calibrationDialogOpen is set; clears it.
void closeManualCalibration(CtolkaApp& app);
