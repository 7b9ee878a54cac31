// Serial line through termios on a tty device.
#pragma once

#include "driver/src/SerialPort.h"

#include <mutex>

namespace vendel {

class PosixSerialPort final : public SerialPort {
public:
    ~PosixSerialPort() override;

    int open(const std::string& path) override;
    int configure(int baudRate) override;
    int bytesWaiting() override;
    long read(char* buffer, std::size_t max) override;
    long writeAll(const char* data, std::size_t size, const std::atomic<bool>& cancel,
                  int stallLimitMs = -1) override;
    void purge() override;
    void cancelWrites() override { cancelled_ = true; }
    void close() override;

private:
    int fd_ = -1;
    std::atomic<bool> cancelled_{false};
    // One whole line at a time: a host command may fall between two stream
    // lines but never inside one.
    std::mutex writeMutex_;
};

}  // namespace vendel
