/*
 * Turns a command-line string into arguments and back. splitCommandLine walks the text once with a
 * single index: it reads the program name by simpler rules first, then each further argument by
 * the full quote and backslash rules. quoteArgument writes one argument so that those full rules
 * read it back unchanged.
 */
#include "app/prepare/CommandLineSplit.h"

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && isBlank(line[i])) ++i;
    // An empty or all-blank line gives no arguments, not even an empty program name.
    if (i >= n) return args;

    // The program name: quotes group, backslashes are plain characters.
    std::string program;
    // Each quote flips grouping and is dropped, so "C:\my dir\x.exe" gives C:\my dir\x.exe with
    // its backslashes intact.
    bool quoted = false;
    for (; i < n; ++i) {
        char c = line[i];
        if (c == '"') quoted = !quoted;
        else if (isBlank(c) && !quoted) break;
        else program += c;
    }
    args.push_back(program);

    // Each pass reads one argument and leaves i on the blank that ended it, or at n.
    for (;;) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        std::string arg;
        bool inQuotes = false;
        while (i < n) {
            char c = line[i];
            // A run of backslashes is counted whole before deciding: three then a quote give one
            // backslash and a literal quote. Two then a quote give one backslash, and the quote,
            // not consumed here, toggles grouping on the next pass.
            if (c == '\\') {
                std::size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    // 2n backslashes and a quote: n backslashes, the quote groups;
                    // 2n+1: n backslashes and a literal quote.
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (inQuotes && i + 1 < n && line[i + 1] == '"') {
                    // "" inside quotes is one literal quote.
                    arg += '"';
                    i += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                ++i;
                continue;
            }
            if (isBlank(c) && !inQuotes) break;
            arg += c;
            ++i;
        }
        // An argument may be empty: "" on its own gives an empty string.
        args.push_back(arg);
    }
    return args;
}

std::string quoteArgument(const std::string& argument) {
    // An empty argument is quoted as "" so it survives as its own argument.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    std::size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
        // "a\\\"b".
        if (c == '"') out.append(slashes * 2 + 1, '\\');
        else out.append(slashes, '\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, '\\');
    out += '"';
    return out;
}
