/*
 * Stands in for the printer's serial line: a pseudo-terminal's slave side is reached through a
 * symlink in a fresh temporary directory, named by portsEnv, while the test uses the nonblocking
 * master side and gathers incoming bytes in received_. unplug removes the link and closes both
 * ends, and the destructor repeats it. scrambled and decodeStream XOR each line with a key letter
 * that advances per line, and the wait helpers poll until a condition holds or time runs out.
 */
#include "tests/driver/PtyPeer.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr char kKey[] = "vqmz";
}

PtyPeer::PtyPeer() {
    char dirTemplate[] = "/tmp/vendel-pty-XXXXXX";
    // Every failure below returns before master_ is assigned.
    if (!::mkdtemp(dirTemplate)) return;
    dir_ = dirTemplate;
    link_ = dir_ + "/ttyPEXA";
    int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0) return;
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0) {
        ::close(m);
        return;
    }
    const char* slaveName = ::ptsname(m);
    if (!slaveName) {
        ::close(m);
        return;
    }
    std::string slave = slaveName;
    // Holding the slave open in raw mode lets carriage returns and line feeds pass untranslated
    // and unechoed.
    slaveHold_ = ::open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slaveHold_ >= 0 && ::tcgetattr(slaveHold_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slaveHold_, TCSANOW, &tio);
    }
    ::fcntl(m, F_SETFL, ::fcntl(m, F_GETFL) | O_NONBLOCK);
    if (::symlink(slave.c_str(), link_.c_str()) != 0) {
        ::close(m);
        return;
    }
    master_ = m;
}

PtyPeer::~PtyPeer() {
    unplug();
    if (!dir_.empty()) ::rmdir(dir_.c_str());
}

// Uses the "number|name|path" form the driver's port parser reads, always as COM7.
std::string PtyPeer::portsEnv(const std::string& name) const { return "COM7|" + name + "|" + link_; }

void PtyPeer::send(const std::string& bytes) {
    std::size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        // On EAGAIN, EINTR or a zero-byte write it collects incoming bytes for up to 5 ms and
        // retries; other errors drop the rest silently.
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        else readAvailable(5);
    }
}

void PtyPeer::readAvailable(int waitMs) {
    if (master_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return;
    }
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return;
    if (!(p.revents & POLLIN)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return;
    }
    char buffer[4096];
    for (;;) {
        // Reads until the nonblocking master reports no more data, rather than waiting.
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(n));
    }
}

bool PtyPeer::readUntil(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // done sees every byte received so far, not only this call's, so readAtLeast counts totals.
    while (!done(received_)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        readAvailable(10);
    }
    return true;
}

bool PtyPeer::readAtLeast(std::size_t count, std::chrono::milliseconds timeout) {
    return readUntil([count](const std::string& r) { return r.size() >= count; }, timeout);
}

void PtyPeer::readFor(std::chrono::milliseconds time) {
    auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) readAvailable(10);
}

void PtyPeer::unplug() {
    // Removing the link makes the device path vanish for enumeration; resetting to -1 lets the
    // destructor call this again.
    if (!link_.empty()) ::unlink(link_.c_str());
    if (master_ >= 0) ::close(master_);
    if (slaveHold_ >= 0) ::close(slaveHold_);
    master_ = slaveHold_ = -1;
}

std::string scrambled(const std::string& text, int keyIndex) {
    std::string out;
    // The carriage return is added before encoding, so it carries the key too; keyIndex 5 uses
    // kKey[1].
    for (char c : text + "\r") out.push_back(static_cast<char>(c ^ kKey[keyIndex % 4]));
    return out;
}

std::vector<std::string> decodeStream(const std::string& bytes, int firstKey, std::string* rest) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    int key = firstKey;
    while (pos < bytes.size()) {
        char k = kKey[key % 4];
        std::size_t end = bytes.find(static_cast<char>('\r' ^ k), pos);
        if (end == std::string::npos) break;
        std::string line;
        bool plain = true;
        for (std::size_t i = pos; i < end && plain; ++i) {
            char c = static_cast<char>(bytes[i] ^ k);
            if (c == '\n' || c == '\r') plain = false;
            line.push_back(c);
        }
        // A carriage return or line feed inside the line means it was cut or misaligned; decoding
        // stops and the undecoded tail goes to rest.
        if (!plain) break;
        lines.push_back(line);
        pos = end + 1;
        ++key;
    }
    if (rest) *rest = bytes.substr(pos);
    return lines;
}

int threadCount() {
    // The thread sanitizer's runtime starts a helper thread with the first
    // thread the program creates; let it exist before any baseline is taken.
    static const bool runtimeThreadsStarted = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)runtimeThreadsStarted;
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') ++count;
        ::closedir(dir);
    }
    return count;
}

bool waitForThreads(int atMost, std::chrono::milliseconds timeout) {
    return waitFor([atMost] { return threadCount() <= atMost; }, timeout);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition runs at least once, even with a zero timeout, then every 2 ms until the
    // deadline.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
