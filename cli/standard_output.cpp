// SPDX-License-Identifier: MIT
#include "cli/standard_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace {

// The reasons a write to standard output fails, in German; any other in
// the system's words.
std::string error_text(int error) {
  switch (error) {
    case ENOSPC: return "kein Platz mehr auf dem Datenträger";
    case EDQUOT: return "das Kontingent auf dem Datenträger ist erschöpft";
    case EFBIG: return "die Datei würde zu groß";
    case EROFS: return "der Datenträger ist schreibgeschützt";
    case EIO: return "Ein-/Ausgabefehler";
    case EBADF: return "die Standardausgabe ist nicht zum Schreiben offen";
    case EPIPE: return "der Empfänger hat die Verbindung geschlossen";
    default: return std::strerror(error);
  }
}

}  // namespace

// The put area spans the whole array, so single characters reach overflow only when it is full.
Descriptor_Buffer::Descriptor_Buffer(int descriptor) : descriptor_(descriptor) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The descriptor itself stays open; this class does not own it.
Descriptor_Buffer::~Descriptor_Buffer() { drain(); }

// Loops because write may take only part of the data. Once error_ is set, later calls return false
// without writing.
bool Descriptor_Buffer::write_all(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t written = ::write(descriptor_, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written == 0) {
      error_ = EIO;  // nothing taken, nothing said: no way on
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A descriptor set not to block: wait until it takes more.
      pollfd ready{descriptor_, POLLOUT, 0};
      // An interrupted poll is no failure: the loop simply tries the write again.
      if (::poll(&ready, 1, -1) < 0 && errno != EINTR) error_ = errno;
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  return error_ == 0;
}

bool Descriptor_Buffer::drain() {
  const bool written = write_all(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The put area is emptied even after a failure, so text that could not be written is dropped and
  // not sent twice.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

Descriptor_Buffer::int_type Descriptor_Buffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // A call with eof asks only for the flush; not_eof reports success without storing a character.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize Descriptor_Buffer::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  // More than the buffer holds: what it has, then the text straight through.
  if (!drain()) return 0;
  // Draining first keeps the order. With 100 bytes held, a text of 70000 goes straight to the
  // descriptor after them; one of 65500 now fits and is copied.
  if (size >= buffer_.size()) return write_all(s, size) ? n : 0;
  std::memcpy(pptr(), s, size);
  pbump(static_cast<int>(n));
  return n;
}

// The -1 makes the stream's flush set badbit, which output_failure then sees.
int Descriptor_Buffer::sync() { return drain() ? 0 : -1; }

std::optional<std::string> output_failure(std::ostream& out) {
  // A short text may still lie in the buffer, so a failure can first show at this flush.
  out.flush();
  if (out) return std::nullopt;
  std::string line = "zavrolin-calc: die Ausgabe ließ sich nicht schreiben";
  if (const auto* buffer = dynamic_cast<const Descriptor_Buffer*>(out.rdbuf()); buffer && buffer->error() != 0)
    line += ": " + error_text(buffer->error());
  return line;
}
