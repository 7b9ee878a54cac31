/*
 * Parses and edits INI text held as one string, and reads and writes whole files. find walks the
 * lines from just past an optional UTF-8 byte-order mark. It records where the first matching
 * section starts and where a new key would go, and where the first matching key's value begins.
 * lookup and assign both build on that one result, so they always agree on which line a key lives
 * on.
 */
#include "app/prepare/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {
namespace {

// Only space and tab; trim strips line-break characters separately.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Case is folded for ASCII letters only: "Printer" matches "PRINTER", but bytes above 127 must
// match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// One line of the text: [begin, end) without its line break; next is where
// the following line starts.
struct Line {
    std::size_t begin = 0, end = 0, next = 0;
};

// A last line without a break gets next equal to text.size(), which ends the caller's loop. A CR
// before the LF is dropped from the line.
Line lineAt(const std::string& text, std::size_t pos) {
    Line l;
    l.begin = pos;
    std::size_t lf = text.find('\n', pos);
    l.next = lf == std::string::npos ? text.size() : lf + 1;
    l.end = lf == std::string::npos ? text.size() : lf;
    if (l.end > l.begin && text[l.end - 1] == '\r') --l.end;
    return l;
}

// Section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    // "[a" without its "]" still counts as a header, and "[ a ] x" names "a".
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return trim(line.substr(1));
    return trim(line.substr(1, close - 1));
}

std::size_t bodyStart(const std::string& text) {
    // A byte-order mark left by an editor must not hide the first section.
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// section false means no header matched. With section true and key false, assign appends the key
// at sectionEnd.
struct Found {
    bool section = false;
    std::size_t sectionEnd = 0;  // where a new key of the section goes
    bool key = false;
    Line keyLine;
    std::size_t valueBegin = 0;  // first byte after "="
};

Found find(const std::string& text, std::string_view section, std::string_view key) {
    Found f;
    // true only between a matching header and the next header of any name.
    bool inside = false;
    for (std::size_t pos = bodyStart(text); pos < text.size();) {
        Line l = lineAt(text, pos);
        std::string_view sv(text.data() + l.begin, l.end - l.begin);
        if (auto name = sectionName(sv)) {
            if (inside) break;  // end of the first matching section
            inside = sameName(*name, section);
            if (inside) {
                f.section = true;
                f.sectionEnd = l.next;
            }
        } else if (inside) {
            // sectionEnd moves only past non-blank lines, so in "[a]\r\nx=1\r\n\r\n[b]" a new key
            // goes straight after "x=1\r\n", before the blank line.
            if (!trim(sv).empty()) f.sectionEnd = l.next;
            std::size_t eq = sv.find('=');
            // The key name is trimmed, so " speed = 5" matches "speed". Lines without "=" are
            // skipped, and later duplicates are ignored.
            if (!f.key && eq != std::string_view::npos && sameName(trim(sv.substr(0, eq)), key)) {
                f.key = true;
                f.keyLine = l;
                f.valueBegin = l.begin + eq + 1;
            }
        }
        pos = l.next;
    }
    return f;
}

}  // namespace

std::optional<std::string> lookup(const std::string& text, const std::string& section,
                                  const std::string& key) {
    Found f = find(text, section, key);
    if (!f.key) return std::nullopt;
    // The value runs from after "=" to the line end and is trimmed: "k = 5 \r" gives "5".
    return std::string(trim(std::string_view(text.data() + f.valueBegin, f.keyLine.end - f.valueBegin)));
}

std::string assign(const std::string& text, const std::string& section, const std::string& key,
                   const std::string& value) {
    Found f = find(text, section, key);
    std::string out;
    if (f.key) {
        out.reserve(text.size() + value.size());
        // The name and the spacing before "=" are kept, along with the line break; what follows
        // "=" is replaced, so "k = 5" set to 7 becomes "k =7".
        out.append(text, 0, f.valueBegin);
        out.append(value);
        out.append(text, f.keyLine.end, std::string::npos);
        return out;
    }
    // New lines always end in CR LF, whatever the file uses.
    const std::string line = key + "=" + value + "\r\n";
    if (f.section) {
        out = text;
        std::size_t at = f.sectionEnd;
        // The section's last line may lack its line break at the end of the file.
        if (at == out.size() && !out.empty() && out.back() != '\n') {
            out += "\r\n";
            at = out.size();
        }
        out.insert(at, line);
        return out;
    }
    out = text;
    // Text with no final break gets one before the new section.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    if (!out.empty()) {
        // The search starts at size-2 to skip the final LF and so finds the start of the last
        // line. For "a=1\r\n" that start is 0, the line is not blank, and a blank line is added.
        std::size_t prev = out.size() >= 2 ? out.rfind('\n', out.size() - 2) : std::string::npos;
        std::size_t lastBegin = prev == std::string::npos ? 0 : prev + 1;
        if (!trim(std::string_view(out).substr(lastBegin)).empty())
            out += "\r\n";  // a blank line between sections, as in the default text
    }
    out += "[" + section + "]\r\n" + line;
    return out;
}

// A key starting with "[" is refused as well, because find would read its line back as a section
// header.
bool storable(const std::string& section, const std::string& key, const std::string& value) {
    auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    if (trim(section).empty() || trim(key).empty()) return false;
    if (hasBreak(section) || hasBreak(key) || hasBreak(value)) return false;
    // A "]" would end the section name early ("[a]b]" reads back as "a"), and an "=" would split
    // the key in the wrong place.
    if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return false;
    if (trim(key).front() == '[') return false;
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return text;
}

bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, bool replace,
                         std::string* error) {
    // fail reads errno when called, so the cleanup paths save errno before close or unlink and put
    // it back afterwards.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " " + file.string() + ": " + std::strerror(errno);
        return false;
    };
    // The temporary file sits in the same folder so the rename stays on one filesystem; mkstemp
    // creates it with mode 0600.
    std::string tmpl = file.string() + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return fail("Cannot create a temporary file beside");
    struct stat st {};
    mode_t mode = 0644;
    // The file keeps its old permission bits; a new file gets exactly 0644, because fchmod is not
    // reduced by the umask.
    if (::stat(file.c_str(), &st) == 0) mode = st.st_mode & 07777;
    ::fchmod(fd, mode);
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        // An interrupted write is retried; a write of zero bytes counts as failure so the loop
        // cannot spin.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            int saved = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            errno = saved;
            return fail("Cannot write");
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    // The data is flushed to disk before the rename, so after a crash the name never points at a
    // file with missing contents.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmpl.c_str());
        errno = saved;
        return fail("Cannot write");
    }
    if (!replace) {
        // link() refuses to replace an existing file, unlike rename().
        if (::link(tmpl.c_str(), file.c_str()) == 0 || errno == EEXIST) {
            ::unlink(tmpl.c_str());
            return true;
        }
        // When link fails for another reason, an existing file is still left alone; otherwise
        // control falls through to rename.
        if (::access(file.c_str(), F_OK) == 0) {
            ::unlink(tmpl.c_str());
            return true;
        }
    }
    // On one filesystem, rename replaces the target in one step, so readers see either the old or
    // the new contents.
    if (::rename(tmpl.c_str(), file.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmpl.c_str());
        errno = saved;
        return fail("Cannot replace");
    }
    return true;
}

}  // namespace ini
