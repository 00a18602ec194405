// SPDX-License-Identifier: MIT
// Where zavrolin-calc writes its output, and how it learns that the output
// did not arrive: a full disk, a file too large, a closed descriptor.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>

// A buffer onto a file descriptor (standard output) that keeps why its
// first write failed; it writes nothing after that.
class Descriptor_Buffer : public std::streambuf {
 public:
  explicit Descriptor_Buffer(int descriptor);
  // What is still in the buffer is written; a failure goes unseen here.
  ~Descriptor_Buffer() override;
  Descriptor_Buffer(const Descriptor_Buffer&) = delete;
  Descriptor_Buffer& operator=(const Descriptor_Buffer&) = delete;

  // The errno of the write that failed; 0 while none has.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool write_all(const char* data, std::size_t size);
  bool drain();

  int descriptor_;
  int error_ = 0;
  std::array<char, 65536> buffer_{};
};

// Flushes out; when something written to it did not arrive, the line for
// standard error: "zavrolin-calc: die Ausgabe ließ sich nicht schreiben",
// with ": " and the reason when out writes through a Descriptor_Buffer.
std::optional<std::string> output_failure(std::ostream& out);
