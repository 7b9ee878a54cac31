// The profile as one operation (a slicing job, a print start) sees it: the
// file is read once when the operation starts, a missing key (or a profile
// that cannot be read) gives the key's default, and every value the
// operation takes is checked against the printer's range. The file stays
// the truth; this is its value for the length of one operation.
#pragma once

#include <filesystem>
#include <string>

class JobProfile {
public:
    // The profile file now (profilePath()).
    static JobProfile read();
    static JobProfile read(const std::filesystem::path& file);

    // The value of key, its default when missing. A value out of its range
    // is handed out as stored, and the first such problem is kept.
    std::string get(const std::string& section, const std::string& key);
    // "material1" when materials_select is "0", else "material2".
    std::string materialSection();

    // Why the operation must not go on (a setting out of its range); empty
    // while every value taken was fine.
    const std::string& problem() const { return problem_; }

private:
    std::string text_;
    std::string problem_;
};
