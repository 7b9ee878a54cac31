// The far end of a pseudo-terminal, published under a path the driver finds
// through VENDEL_PORTS: the raw bytes the driver writes, and replies to it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool ok() const { return master_ >= 0; }
    std::string linkPath() const { return link_; }
    std::string portsEnv(const std::string& name = "USB Serial Device (COM7)") const;

    void send(const std::string& bytes);
    // Reads until the predicate holds on everything received so far, or the
    // timeout passes; returns whether it held.
    bool readUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds timeout);
    bool readAtLeast(std::size_t count, std::chrono::milliseconds timeout);
    // Reads for the given time.
    void readFor(std::chrono::milliseconds time);
    const std::string& received() const { return received_; }
    void clear() { received_.clear(); }

    // Removes the path and closes the terminal, as pulling the cable does.
    void unplug();

private:
    void readAvailable(int waitMs);

    int master_ = -1;
    int slaveHold_ = -1;  // keeps the line up while the driver is not attached
    std::string dir_;
    std::string link_;
    std::string received_;
};

// Wire bytes of one stream line, built independently of the driver.
std::string scrambled(const std::string& text, int keyIndex);

// Stream lines of raw wire bytes: each line scrambled with the next key
// letter starting at firstKey. Stops at the first byte that cannot belong
// to a stream line; rest receives what was not decoded.
std::vector<std::string> decodeStream(const std::string& bytes, int firstKey, std::string* rest = nullptr);

// Threads of this process now.
int threadCount();
// Waits until the thread count is at most the given value.
bool waitForThreads(int atMost, std::chrono::milliseconds timeout);
// Waits until the condition holds.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
