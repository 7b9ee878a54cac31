/*
 * Turns the slicer command line into a BridgeRequest. parseBridgeArguments walks the arguments
 * once; -s, -o, -b and -m each take the next argument, and -m hands it to parseMatrix. The first
 * problem stops the walk and is stored as the error text. The request is still returned with
 * whatever was read before that point, so a caller can use its outputPath even when parsing
 * failed.
 */
#include "tools/slicer-bridge/BridgeRequest.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <regex>

// Each number has exactly one digit after its point, so packed text splits without ambiguity:
// "10.00.0" gives "10.0" then "0.0". On any failure out is left untouched.
bool parseMatrix(const std::string& text, std::array<float, 9>& out) {
    // The application prints each value with one decimal and no separator,
    // so a number is "[-]digits.digit"; commas or spaces are tolerated.
    static const std::regex number(R"(-?[0-9]+\.[0-9])");
    std::array<float, 9> values{};
    std::size_t n = 0;
    std::size_t consumed = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
        // Everything between two matches, and before the first, may only be commas or spaces; any
        // other character rejects the whole text.
        for (std::size_t i = consumed; i < static_cast<std::size_t>(it->position()); ++i)
            if (text[i] != ',' && text[i] != ' ') return false;
        // A tenth number fails at once instead of overrunning values.
        if (n == 9) return false;
        values[n++] = std::strtof(it->str().c_str(), nullptr);
        consumed = it->position() + it->length();
    }
    for (std::size_t i = consumed; i < text.size(); ++i)
        if (text[i] != ',' && text[i] != ' ') return false;
    // Fewer than nine numbers fails too, so "1.0,2.0" never becomes a half-filled matrix.
    if (n != 9) return false;
    out = values;
    return true;
}

BridgeParse parseBridgeArguments(const std::vector<std::string>& args) {
    BridgeParse result;
    BridgeRequest& r = result.request;
    // Checks that a value follows the flag; a flag given as the last argument sets the error and
    // the caller returns.
    auto needValue = [&](std::size_t i, const char* flag) {
        if (i + 1 >= args.size()) {
            result.error = std::string("Option ") + flag + " needs a value.";
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-s") {
            if (!needValue(i, "-s")) return result;
            const std::string& kv = args[++i];
            std::size_t eq = kv.find('=');
            // eq == 0 rejects an empty name, while an empty value ("name=") is accepted. A
            // repeated name overwrites the earlier value in the map.
            if (eq == std::string::npos || eq == 0) {
                result.error = "Option -s needs name=value, got \"" + kv + "\".";
                return result;
            }
            r.options[kv.substr(0, eq)] = kv.substr(eq + 1);
        } else if (a == "-o") {
            if (!needValue(i, "-o")) return result;
            r.outputPath = args[++i];
        } else if (a == "-b") {
            if (!needValue(i, "-b")) return result;
            r.meshPath = args[++i];
        } else if (a == "-m") {
            if (!needValue(i, "-m")) return result;
            if (!parseMatrix(args[++i], r.matrix)) {
                result.error = "Option -m needs nine numbers, got \"" + args[i] + "\".";
                return result;
            }
        } else if (a == "#" || (a.size() >= 2 && a[0] == '-' && a.find_first_not_of('v', 1) == std::string::npos)) {
            // Verbosity and the closing "#" change nothing here.
            r.ignored.push_back(a);
        } else {
            // Anything unrecognised, including a bare file name, ends parsing with this error.
            result.error = "Unknown argument \"" + a + "\".";
            return result;
        }
    }
    // Only reached without an earlier error. -o is checked before -b, so when both are missing
    // only the output is reported.
    if (r.outputPath.empty()) result.error = "No output file given (-o).";
    else if (r.meshPath.empty()) result.error = "No mesh file given (-b).";
    return result;
}
