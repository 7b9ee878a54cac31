// Receives progress from long operations (loading, saving, slicing,
// orientation). The loading dialog implements it; tests record the calls.
#pragma once

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Sets the range of the progress bar, then the position within it.
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setPosition(int position) = 0;
};
