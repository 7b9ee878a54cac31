/*
 * Creates a pseudo-terminal master for the simulator, makes it raw and puts it in packet mode,
 * then exposes the slave device through a symbolic link that can be swapped atomically. open()
 * must run first: it sets master_, slavePath_ and, when the system allows, an inotify descriptor
 * that watches the slave path. slaveOpen() reads the master's hang-up state. takeOpenEvents()
 * drains the watch into +1/-1 entries, so opens that happen between polls are still seen.
 */
#include "sim/src/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pexasim {

namespace {

// Reads errno itself, so it must be called straight after the failing call, before anything else
// can change errno.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Creates every directory above the last '/' with mode 0700 and ignores ones that already exist.
// The search starts at index 1, so a leading '/' yields no empty name: for "/x/a/link" it makes
// "/x" and then "/x/a".
bool makeParents(const std::string& path, std::string& error) {
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string dir = path.substr(0, pos);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            error = systemError("cannot create " + dir);
            return false;
        }
    }
    return true;
}

}  // namespace

bool PseudoTerminal::open(std::string& error) {
    close();
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = systemError("cannot open a pseudo-terminal");
        return false;
    }
    char name[128];
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
        error = systemError("cannot unlock the pseudo-terminal");
        ::close(fd);
        return false;
    }
    // Raw both ways: no echo, no line editing, no CR/LF translation. On a
    // pty these settings are the slave's, so they hold before the host
    // sets its own.
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B115200);
        ::cfsetospeed(&tio, B115200);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    int one = 1;
    // Packet mode makes each read from the master start with a status byte. Unlike the raw
    // settings above, a failure here aborts open().
    if (::ioctl(fd, TIOCPKT, &one) != 0) {
        error = systemError("cannot enable packet mode");
        ::close(fd);
        return false;
    }
    // Open and close the slave once: until a slave has been opened the
    // master cannot tell "nobody there" from "host idle".
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) ::close(slave);
    // A host that closes and reopens quicker than we look would leave no
    // trace in the hang-up state; the file events name every open.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A failed watch is not fatal: watch_ stays -1 and takeOpenEvents() returns at once.
    if (watch_ >= 0 && ::inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) {
        ::close(watch_);
        watch_ = -1;
    }
    // The members are set only here, after every fatal step, so a failed open() leaves the object
    // closed by the close() at its start.
    master_ = fd;
    slavePath_ = name;
    return true;
}

void PseudoTerminal::close() {
    if (watch_ >= 0) ::close(watch_);
    watch_ = -1;
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    slavePath_.clear();
}

bool PseudoTerminal::publish(const std::string& link, std::string& error) const {
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = "refusing to replace " + link + ": it is not a symbolic link";
        return false;
    }
    if (!makeParents(link, error)) return false;
    // A pid-suffixed temporary such as "/x/link.new4242" keeps two processes from sharing one
    // half-made link. A stale one is unlinked first.
    const std::string temp = link + ".new" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    if (::symlink(slavePath_.c_str(), temp.c_str()) != 0) {
        error = systemError("cannot create " + temp);
        return false;
    }
    // rename() puts the new link over the old one in one step, so the path never vanishes while a
    // host looks it up.
    if (::rename(temp.c_str(), link.c_str()) != 0) {
        error = systemError("cannot publish " + link);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void PseudoTerminal::unpublish(const std::string& link) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(link.c_str());
}

void PseudoTerminal::takeOpenEvents(std::vector<int>& events) {
    if (watch_ < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(watch_, buffer, sizeof buffer);
        // On a non-blocking descriptor, -1 (no more events) or 0 ends the drain. Each read returns
        // whole events only.
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->mask & IN_OPEN) events.push_back(+1);
            if (e->mask & IN_CLOSE) events.push_back(-1);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

bool PseudoTerminal::slaveOpen() const {
    if (master_ < 0) return false;
    pollfd p{master_, 0, 0};
    if (::poll(&p, 1, 0) < 0) return false;
    // With no events requested, poll still reports hang-up and errors. The master shows POLLHUP
    // while no slave descriptor is open, and a failed poll counts as closed.
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

}  // namespace pexasim
