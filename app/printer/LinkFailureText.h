// Why the printer's port was found but could not be opened, in words the
// user can act on: for a permission error, the group that owns the device.
#pragma once

#include <string>

// error: the system's error number the driver reports; englishReason: its
// own wording, used when no better text is known.
std::string linkFailureText(int error, const std::string& englishReason, const std::string& devicePath);
