// Job files (.pexa): the text "pexa 3d printer", CR LF, then the slicer's
// G-code with every line scrambled (JobScrambler).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr char kJobFileHeader[] = "pexa 3d printer\r\n";
inline constexpr std::size_t kJobFileHeaderSize = 17;

// Values of JobStatus, set only when a job fails.
enum JobStatusCode : std::int32_t {
    JOB_STATUS_OK = 0,
    JOB_STATUS_OPEN_FAILED = 2,   // slicer output missing, job file not creatable
    JOB_STATUS_WRITE_FAILED = 6,  // slicer not startable, job file write failed
};

// Writes the job file for result.gcode of the working folder to path.
// The file is written under a temporary name beside path and renamed when
// complete, so a failure never leaves a half job under the user's name.
// On failure status becomes 2 or 6 and false is returned.
bool WriteJobFile(std::int32_t& status, const std::filesystem::path& path);
// The same from any G-code file; reason (when given) gets the file and the
// system's reason of a failure.
bool WriteJobFile(std::int32_t& status, const std::filesystem::path& gcode, const std::filesystem::path& path,
                  std::string* reason = nullptr);

// Reads a job file back into plain G-code; false when it is not one.
bool readJobFile(const std::filesystem::path& path, std::string& gcode);
