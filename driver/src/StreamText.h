// Text of the print stream: how a file line is rewritten before it goes
// out, and how a line is scrambled on the wire.
#pragma once

#include "driver/src/PrintLines.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vendel {

// The line as sent: a comment line unchanged; otherwise a trailing comment
// cut (and the blanks before it); a line without 'E' gets the E part of
// the file's line at lastExtrusionLine appended when that line exists and
// has one.
std::string rewriteStreamLine(std::string_view line, const PrintLines& lines, std::int32_t lastExtrusionLine);

// Whether a sent line counts as an extrusion line (it has both 'G' and 'E').
bool isExtrusionLine(std::string_view text);

// Wire bytes of a stream line: text plus line end, the line feed turned
// into a carriage return, every byte XOR the key letter.
std::string scrambleStreamLine(std::string_view text, char keyLetter);

// Key letter of the given key index (0..3), from the shared scramble key.
char scrambleLetter(int keyIndex);

}  // namespace vendel
