#pragma once
// A pseudo-terminal pair for tests: the code under test opens slavePath() as its serial port; the test talks
// through the master side. The pair is raw from the start (no echo, no line editing, no character mapping),
// and the test keeps its own handle on the slave open so the pair stays up while the port is closed and
// reopened.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<unsigned char>;

class PtyPair {
public:
    PtyPair(); // throws std::runtime_error when no pseudo-terminal can be had
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // Writes every byte to the master side.
    void write(const Bytes& bytes);
    // Reads what the master side holds now, waiting up to timeout for the first byte.
    Bytes readSome(std::chrono::milliseconds timeout);
    // Reads exactly count bytes, or fewer when timeout passes without a byte arriving.
    Bytes readExactly(std::size_t count, std::chrono::milliseconds timeout);
    // Throws away whatever the master side holds now.
    void drain();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace testsupport
