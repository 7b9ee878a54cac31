/*
 * Reads every line of the file once, counting ";LAYER:" markers and keeping each line that holds a
 * command, with its line number and without its comment. Three checks then run in order, and the
 * first failure's message is returned. startLines and endLines are indexes into that kept list,
 * not file line numbers.
 */
#include "app/prepare/GcodeCheck.h"

#include "app/ui/UiText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// X and Y of body moves must lie in [0, 140], both ends included.
constexpr double kStageMm = 140.0;

struct CommandLine {
    std::size_t number;  // 1-based line number in the file
    std::string text;    // without its comment
};

// Only G0 or G1 as a whole word counts: "G10" and "G1X5" fail because the third character must be
// a space, and "G01" is not matched.
bool isMove(const std::string& text) {
    return text.size() >= 2 && (text[0] == 'G' || text[0] == 'g') && (text[1] == '0' || text[1] == '1') &&
           (text.size() == 2 || text[2] == ' ');
}

// Every letter-number word after the command; false when a number is not a
// finite one ("FINF", "X-nan", "Y1e400").
bool finiteWords(const std::string& text) {
    // Words start after the first space, so the command word itself is never checked.
    std::size_t i = text.find(' ');
    while (i != std::string::npos && i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        std::size_t end = text.find(' ', i);
        const std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end;
        // A lone letter such as "X", or a word not starting with a letter, is skipped rather than
        // refused.
        if (word.size() < 2 || !std::isalpha(static_cast<unsigned char>(word[0]))) continue;
        const std::string number = word.substr(1);
        char* stop = nullptr;
        const double v = std::strtod(number.c_str(), &stop);
        // The whole rest must parse, so "X1.5mm" fails. strtod accepts "inf" and "nan", which
        // isfinite then rejects, and "1e400" overflows to infinity.
        if (stop == number.c_str() || *stop != 0 || !std::isfinite(v)) return false;
    }
    return true;
}

// The value of an axis word (X12.5) in a move; false when absent.
bool axisValue(const std::string& text, char axis, double& value) {
    for (std::size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
        // The first word whose letter matches in either case wins. For "G1 F1200 X12.5" and X, F
        // is passed over and 12.5 is read; a word with no digits reads as 0.
        if (i + 1 < text.size() && std::toupper(static_cast<unsigned char>(text[i + 1])) == axis) {
            value = std::strtod(text.c_str() + i + 2, nullptr);
            return true;
        }
    }
    return false;
}

std::string where(const CommandLine& line) {
    return uiText(PEXA_TEXT("line %s: %s"), {std::to_string(line.number), line.text});
}

}  // namespace

std::string checkSlicedGcode(const std::filesystem::path& gcode, std::size_t startLines, std::size_t endLines) {
    std::ifstream in(gcode, std::ios::binary);
    if (!in) return uiText(PEXA_TEXT("The slicer's G-code cannot be read."));
    std::vector<CommandLine> commands;
    std::size_t layers = 0;
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Files with CR LF line ends give the same text as LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Markers are counted from the raw line and only at its start, so a layer comment after a
        // command does not count.
        if (line.rfind(";LAYER:", 0) == 0) ++layers;
        const std::size_t comment = line.find(';');
        std::string text = line.substr(0, comment);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        std::size_t lead = 0;
        while (lead < text.size() && std::isspace(static_cast<unsigned char>(text[lead]))) ++lead;
        // Lines holding only spaces or a comment are left out, so the start and end counts match
        // command lines only.
        if (lead == text.size()) continue;
        commands.push_back({number, text.substr(lead)});
    }
    if (layers == 0)
        return uiText(PEXA_TEXT("The sliced job has no layers, so nothing would be printed. Check the layer "
                                "height and that the models stand on the stage."));
    // Unlike the stage check, this covers the start and end code too.
    for (const CommandLine& c : commands)
        if (!finiteWords(c.text))
            return uiText(PEXA_TEXT("The sliced job holds a value that is not a finite number (%s)."), where(c));
    // With 100 commands, startLines 5 and endLines 10, indexes 5 to 89 are checked. When endLines
    // covers every command, bodyEnd is 0 and no move is checked.
    const std::size_t bodyEnd = commands.size() > endLines ? commands.size() - endLines : 0;
    for (std::size_t k = startLines; k < bodyEnd; ++k) {
        const CommandLine& c = commands[k];
        if (!isMove(c.text)) continue;
        double v = 0;
        for (char axis : {'X', 'Y'}) {
            // A move without X or without Y is not checked on that axis.
            if (axisValue(c.text, axis, v) && (v < 0 || v > kStageMm))
                return uiText(PEXA_TEXT("The sliced job moves off the 140 x 140 mm stage (%s). Check the skirt, "
                                        "raft and placement settings."),
                              where(c));
        }
    }
    return {};
}
