// The round dial's rules without a window: where the dial sits in its
// control, which position a mouse point means and what a key does, with the
// request codes the dial reports them with.
#pragma once

#include <optional>

// The request codes of the dial's scroll notifications.
enum DialRequest : int {
    DIAL_LINE_UP = 0,
    DIAL_LINE_DOWN = 1,
    DIAL_PAGE_UP = 2,
    DIAL_PAGE_DOWN = 3,
    DIAL_THUMB_POSITION = 4,  // a drag that changed the value ended
    DIAL_THUMB_TRACK = 5,     // the value changed during a drag
    DIAL_END_SCROLL = 8,      // a dial key was released
};

struct DialGeometry {
    int centreX = 0;
    int centreY = 0;
    int radius = 0;
    int diameter = 0;  // the square at the top-left corner the dial fills
};

inline constexpr int kDialKnobInset = 7;

// The dial fills the largest square at the control's top-left corner.
DialGeometry dialGeometry(int width, int height, int knobInset = kDialKnobInset);

// Clockwise angle in [0, 360) of a point, 0 straight above the centre;
// inverted turns the dial's sense, zeroAngle moves its 0.
double dialAngleAt(const DialGeometry& dial, int x, int y, bool inverted = false, int zeroAngle = 0);

// The position a point means on a dial with the range minimum..maximum.
int dialPositionAt(const DialGeometry& dial, int x, int y, int minimum, int maximum,
                   bool inverted = false, int zeroAngle = 0);

enum class DialKey { PageUp, PageDown, Left, Right, Other };

struct DialStep {
    int position;
    DialRequest request;
};

// Page Up/Down and Left/Right step by the page or line size and wrap around
// the range; other keys (Home, End, Up, Down, ...) do nothing.
std::optional<DialStep> dialKeyStep(DialKey key, int position, int minimum, int maximum, int lineSize,
                                    int pageSize);
