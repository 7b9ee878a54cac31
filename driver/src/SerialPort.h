// The transport under the printer protocol: one serial line, opened by
// path. The protocol code never touches a file descriptor itself.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace vendel {

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // 0, or the system's error number (errno) of the failed open.
    virtual int open(const std::string& path) = 0;
    // Raw 8N1 at the given baud rate, no flow control, reads that return at
    // once; 0, or the error number when the line cannot be set up.
    virtual int configure(int baudRate) = 0;
    // Bytes waiting in the input queue; -1 when the query fails.
    virtual int bytesWaiting() = 0;
    // Up to max bytes that are waiting now; -1 on failure.
    virtual long read(char* buffer, std::size_t max) = 0;
    // The whole buffer, or -1 on failure, when cancel becomes true while
    // the line is still busy, or when the line has taken nothing for
    // stallLimitMs (a negative limit waits as long as it takes).
    virtual long writeAll(const char* data, std::size_t size, const std::atomic<bool>& cancel,
                          int stallLimitMs = -1) = 0;
    // Drops everything queued in both directions.
    virtual void purge() = 0;
    // Makes every write in progress or to come give up.
    virtual void cancelWrites() = 0;
    virtual void close() = 0;
};

std::unique_ptr<SerialPort> createSerialPort();

}  // namespace vendel
