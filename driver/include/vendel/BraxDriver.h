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

// The link and the print stream are one state value: a bit each for the
// open link, the running stream, the pause and the printer's readiness to
// resume. A pause or a resume changes its bits in one atomic step, so no
// thread can ever read a state between two halves of it.
enum StreamStateBit : std::uint8_t {
    STREAM_LINK_OPEN = 0x01,
    STREAM_STREAMING = 0x02,
    STREAM_PAUSED = 0x04,
    STREAM_RESUME_READY = 0x08,
};

// One bit of the state value, read and written like the byte flag it
// stands for (0 or 1). Writing it leaves the other bits as they are.
class StreamFlag {
public:
    StreamFlag(std::atomic<std::uint8_t>& state, std::uint8_t bit) : state_(state), bit_(bit) {}
    StreamFlag(const StreamFlag&) = delete;
    StreamFlag& operator=(const StreamFlag&) = delete;

    std::uint8_t load() const { return (state_.load() & bit_) != 0 ? 1 : 0; }
    void store(std::uint8_t value) {
        if (value != 0) state_.fetch_or(bit_);
        else state_.fetch_and(static_cast<std::uint8_t>(~bit_));
    }
    operator std::uint8_t() const { return load(); }
    StreamFlag& operator=(std::uint8_t value) {
        store(value);
        return *this;
    }

private:
    std::atomic<std::uint8_t>& state_;
    const std::uint8_t bit_;
};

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

    // The whole state value (StreamStateBit), read at once: a decision that
    // needs two flags reads them from one value.
    std::uint8_t streamState() const { return state_.load(); }

    // Why the last attempt to open the printer's port failed: the system's
    // error number and its English reason; 0 and empty while the link is
    // open or no attempt failed. The application words it for the user.
    std::int32_t getLinkError();
    std::string getLinkErrorText();

private:
    friend struct BraxDriverPrivate;
    // Declared before the flags that refer to it.
    std::atomic<std::uint8_t> state_{0};

public:
    // Flags the application reads and writes directly; shared with the
    // driver's reader and print threads. Each is one bit of state_.
    StreamFlag readerRunning{state_, STREAM_LINK_OPEN};
    StreamFlag streaming{state_, STREAM_STREAMING};
    StreamFlag paused{state_, STREAM_PAUSED};
    StreamFlag resumeReady{state_, STREAM_RESUME_READY};

private:
    // Link, threads and print stream live behind this pointer so the
    // application never depends on the driver's internals.
    BraxDriverPrivate* d;
};
