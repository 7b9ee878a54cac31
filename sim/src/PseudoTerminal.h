// The simulator's end of a pseudo-terminal, published under a fixed path
// (a symbolic link to the slave device) so the host finds it like a port.
#pragma once

#include <string>
#include <vector>

namespace pexasim {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { close(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Open a raw, non-blocking master in packet mode (so host purges show
    // up as flush notices). The slave starts out closed.
    bool open(std::string& error);
    void close();
    bool isOpen() const { return master_ >= 0; }
    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Point `link` at the slave, replacing an older link atomically. An
    // existing file that is not a symbolic link is never replaced.
    bool publish(const std::string& link, std::string& error) const;
    // Remove `link` if it is a symbolic link.
    static void unpublish(const std::string& link);

    // Whether a host has the slave open right now.
    bool slaveOpen() const;

    // Opens and closes of the slave as they happened, +1 or -1 each, in
    // order; a descriptor to poll for them, -1 when the system cannot
    // report them (then only slaveOpen() tells).
    int watchFd() const { return watch_; }
    void takeOpenEvents(std::vector<int>& events);

private:
    int master_ = -1;
    int watch_ = -1;
    std::string slavePath_;
};

}  // namespace pexasim
