// Public interface of the printer driver library vendel.
// The application embeds one BraxDriver by value and reads its four public
// flags directly, so both are built from this one declaration.
#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>

#if defined(_WIN32)
#define VENDEL_API __declspec(dllexport)
#define VENDEL_STDCALL __stdcall
#else
#define VENDEL_API __attribute__((visibility("default")))
#define VENDEL_STDCALL
#endif

// Printer status byte values, compared as unsigned bytes.
enum DeviceStatus : std::uint8_t {
    STATUS_NONE = 0x00,
    STATUS_CODE_1 = 0x01,
    STATUS_CODE_2 = 0x02,
    STATUS_CODE_10 = 0x10,
    STATUS_CODE_20 = 0x20,
    STATUS_A_MODE_S = 0x30,
    STATUS_A_MODE_MTR_STOP = 0x31,
    STATUS_A_MODE_E = 0x32,
    STATUS_SD_L_EMOTOR_S = 0x33,
    STATUS_SD_UL_EMOTOR_S = 0x34,
    STATUS_METERIAL_LOAD_CLEAR = 0x35,
    STATUS_MATERIAL_LOAD_CLEAR = 0x36,
    STATUS_VERSION_GUARANTEED = 0x37,
    STATUS_VERSION_FAILED = 0x38,
    STATUS_FILAMENT_GUARANTEED = 0x39,
    STATUS_FILAMENT_FAILED = 0x3A,
    STATUS_B_MODE_S = 0x3B,
    STATUS_B_MODE_MTR_STOP = 0x3C,
    STATUS_B_MODE_E = 0x3D,
    STATUS_REQUIRED = 0x41,
    STATUS_INITIAL = 0x50,
    STATUS_SLEEP = 0x51,
    STATUS_WAKE_UP = 0x52,
    STATUS_READY = 0x53,
    STATUS_HEATING = 0x54,
    STATUS_PC_PRINTING = 0x55,
    STATUS_SD_PRINTING = 0x56,
    STATUS_DOOR_OPEN = 0x57,
    STATUS_ERROR = 0x58,
    STATUS_MATERIAL_OUTPUT = 0x59,
    STATUS_MZ_MODE_S = 0x5A,
    STATUS_MZ_MODE_MTR_STOP = 0x5B,
    STATUS_MZ_MODE_E = 0x5C,
    STATUS_MA_MODE_S = 0x5D,
    STATUS_MA_MODE_MTR_STOP = 0x5E,
    STATUS_MA_MODE_E = 0x5F,
    STATUS_PROGRESS = 0x60,
    STATUS_HEATER_READY = 0x61,
    STATUS_VERSION = 0x62,
    STATUS_PRINTING_STOP = 0x63,
    STATUS_FILE_SIZE = 0x67,
    STATUS_LOG_OFF = 0x68,
    STATUS_RMIN = 0x6B,
    STATUS_INITIAL_DOOR_OPEN = 0x6E,
    STATUS_L_MODE_S = 0x70,
    STATUS_L_EMOTOR_S = 0x71,
    STATUS_L_MODE_E = 0x72,
    STATUS_UL_MODE_S = 0x73,
    STATUS_UL_EMOTOR_S = 0x74,
    STATUS_UL_MODE_E = 0x75,
    STATUS_Z_MODE_S = 0x76,
    STATUS_Z_MODE_MTR_STOP = 0x77,
    STATUS_MATERIAL_LOAD = 0x78,
    STATUS_MATERIAL_UNLOAD = 0x79,
    STATUS_P_MODE_S = 0x7B,
    STATUS_P_MODE_E = 0x7C,
    STATUS_Z_MODE_E = 0x7E,
    STATUS_BANNER = 0xFF,
};

// Permission codes held by resumeOK / permitOK.
inline constexpr std::int32_t RESUME_PROTECT = 0x69;
inline constexpr std::int32_t RESUME_PERMIT = 0x6A;
inline constexpr std::int32_t PAUSE_PROTECT = 0x6C;
inline constexpr std::int32_t PAUSE_PERMIT = 0x6D;

using HeaterReadyCallback = void(VENDEL_STDCALL*)();

// Registers the function the reader thread calls on "Heater Ready";
// a later call replaces the earlier function.
extern "C" VENDEL_API void VENDEL_STDCALL Register_Callback(HeaterReadyCallback fn);

struct BraxDriverPrivate;

class VENDEL_API BraxDriver {
public:
    BraxDriver();
    ~BraxDriver();
    BraxDriver(const BraxDriver&) = delete;
    BraxDriver& operator=(const BraxDriver&) = delete;

    const wchar_t* autoDevice();
    bool getComState();
    void disconDevice();

    std::int8_t getStatusDevice();
    std::int8_t getComReply();
    void setComReply();
    std::int32_t getResumeOK();
    void setResumeOK();
    std::int32_t getPermitOK();
    void setPermitOK();
    std::int32_t getRmin();
    void setRmin();
    std::int32_t getProgress();
    void setProgress(std::int32_t p);
    std::int32_t getFileSize();
    const wchar_t* getFwVersion();
    const wchar_t* getSwsVersion();
    std::int32_t getisPexa();

    void injectHostCmd(std::string text);
    bool start3Dprint(std::ifstream& file);
    void pauseDevice();
    void resumeDevice();
    void zeroDevice();
    std::int32_t getStatusQuery(std::string text);

    // Flags the application reads and writes directly; shared with the
    // driver's reader and print threads.
    std::atomic<std::uint8_t> readerRunning{0};
    std::atomic<std::uint8_t> streaming{0};
    std::atomic<std::uint8_t> paused{0};
    std::atomic<std::uint8_t> resumeReady{0};

private:
    // Link, threads and print stream live behind this pointer so the
    // application never depends on the driver's internals.
    BraxDriverPrivate* d;
};
