#include "driver/src/PosixSerialPort.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vendel {

namespace {

speed_t speedFor(int baudRate) {
    switch (baudRate) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 230400: return B230400;
    default: return B115200;
    }
}

// How long one poll waits before the cancel flag is looked at again.
constexpr int kWritePollMs = 50;

}  // namespace

std::unique_ptr<SerialPort> createSerialPort() { return std::make_unique<PosixSerialPort>(); }

PosixSerialPort::~PosixSerialPort() { close(); }

int PosixSerialPort::open(const std::string& path) {
    close();
    // Non-blocking so that neither the open nor a write can hang on a line
    // that stopped draining; writeAll waits with poll instead.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    fd_ = fd;
    return 0;
}

int PosixSerialPort::configure(int baudRate) {
    if (fd_ < 0) return EBADF;
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) return errno;
    cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | PARMRK | IGNPAR);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speedFor(baudRate));
    cfsetospeed(&tio, speedFor(baudRate));
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) return errno;
    // DTR and RTS not asserted; a pseudo-terminal has no modem lines.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);
    tcflush(fd_, TCIOFLUSH);
    return 0;
}

int PosixSerialPort::bytesWaiting() {
    if (fd_ < 0) return -1;
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) != 0) return -1;
    return waiting;
}

long PosixSerialPort::read(char* buffer, std::size_t max) {
    if (fd_ < 0) return -1;
    for (;;) {
        ssize_t n = ::read(fd_, buffer, max);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

long PosixSerialPort::writeAll(const char* data, std::size_t size, const std::atomic<bool>& cancel,
                               int stallLimitMs) {
    using Clock = std::chrono::steady_clock;
    // The line may be held by a stream line that is stuck itself: the wait
    // for it counts against the limit too.
    // (Polled rather than a timed lock, which the thread checker cannot follow.)
    std::unique_lock lock(writeMutex_, std::defer_lock);
    if (stallLimitMs < 0) {
        lock.lock();
    } else {
        const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(stallLimitMs);
        while (!lock.try_lock()) {
            if (Clock::now() >= giveUp) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (fd_ < 0) return -1;
    std::size_t done = 0;
    Clock::time_point lastProgress = Clock::now();
    while (done < size) {
        if (cancel.load() || cancelled_.load()) return -1;
        if (stallLimitMs >= 0 && Clock::now() - lastProgress > std::chrono::milliseconds(stallLimitMs)) return -1;
        ssize_t n = ::write(fd_, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            lastProgress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        pollfd p{fd_, POLLOUT, 0};
        int r = ::poll(&p, 1, kWritePollMs);
        if (r < 0 && errno != EINTR) return -1;
        if (r > 0 && (p.revents & (POLLERR | POLLNVAL))) return -1;
        if (r > 0 && (p.revents & POLLHUP) && !(p.revents & POLLOUT)) return -1;
    }
    return static_cast<long>(done);
}

void PosixSerialPort::purge() {
    if (fd_ >= 0) tcflush(fd_, TCIOFLUSH);
}

void PosixSerialPort::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vendel
