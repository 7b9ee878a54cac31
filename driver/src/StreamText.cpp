/*
 * Prepares each file line for the print stream and encodes it for the wire. rewriteStreamLine
 * drops a trailing comment and, when the kept text has no 'E', appends the E part of the file line
 * at lastExtrusionLine. isExtrusionLine tests a sent line for both 'G' and 'E'. scrambleStreamLine
 * XORs the text and its line end with a key letter, which scrambleLetter picks from the shared
 * key.
 */
#include "driver/src/StreamText.h"

#include "vendel/PrinterCommands.h"

namespace vendel {

std::string rewriteStreamLine(std::string_view line, const PrintLines& lines, std::int32_t lastExtrusionLine) {
    std::size_t semicolon = line.find(';');
    // A line that starts with ';' goes out whole, comment included.
    if (semicolon == 0) return std::string(line);
    std::string_view text = line;
    if (semicolon != std::string_view::npos) {
        text = line.substr(0, semicolon);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    // Any 'E' in the kept text counts, even one inside a word.
    if (text.find('E') != std::string_view::npos) return std::string(text);
    // A negative index or one at or past the end of lines leaves the text as it is.
    if (lastExtrusionLine >= 0 && static_cast<std::size_t>(lastExtrusionLine) < lines.size()) {
        std::string_view last = lines[static_cast<std::size_t>(lastExtrusionLine)];
        // rfind takes the last 'E' and everything after it. If the last extrusion line is "G1 X5
        // E2.5", then "G1 X1" becomes "G1 X1 E2.5".
        std::size_t e = last.rfind('E');
        if (e != std::string_view::npos) {
            std::string out;
            out.reserve(text.size() + 1 + last.size() - e);
            out.append(text).append(1, ' ').append(last.substr(e));
            return out;
        }
    }
    return std::string(text);
}

bool isExtrusionLine(std::string_view text) {
    return text.find('G') != std::string_view::npos && text.find('E') != std::string_view::npos;
}

std::string scrambleStreamLine(std::string_view text, char keyLetter) {
    std::string out;
    out.resize(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed inside the text is also sent as a carriage return.
        char c = text[i] == '\n' ? '\r' : text[i];
        out[i] = static_cast<char>(c ^ keyLetter);
    }
    out[text.size()] = static_cast<char>('\r' ^ keyLetter);
    return out;
}

char scrambleLetter(int keyIndex) {
    // The cast to unsigned before the modulo keeps even a negative index inside the key.
    return SCRAMBLE_KEY[static_cast<unsigned>(keyIndex) % SCRAMBLE_KEY_LENGTH];
}

}  // namespace vendel
