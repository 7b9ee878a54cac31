// The keyboard's caps, num and scroll lock lights, for the status bar.
#pragma once

struct LockLights {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// All off where the window system cannot tell (no X11 display).
LockLights readLockLights();
