// Where the renderer's bytes go: the terminal's file descriptor, or a string that
// tests and benchmarks read back. One write per draw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::term {

class Sink {
  public:
    virtual ~Sink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Writes everything to a file descriptor, across short writes and signals.
class FdSink final : public Sink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override;

  private:
    int fd_;
};

// Keeps the byte stream.
class StringSink final : public Sink {
  public:
    void write(std::string_view bytes) override { data.append(bytes); }
    std::string data;
};

} // namespace plat::term
