// SPDX-License-Identifier: MIT
#include "cli/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// A descriptor opened on path, closed at the end of the test.
class Descriptor {
 public:
  // The mode 0600 matters only with O_CREAT, which no test here passes, so the path must already
  // exist. A failed open leaves -1 in fd_.
  Descriptor(const std::string& path, int flags) : fd_(::open(path.c_str(), flags, 0600)) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A file that can't be opened reads as an empty string, just like an empty one.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Descriptor_Buffer, EveryWriteArrivesInOrderWhateverItsSize) {
  // Writes smaller than the buffer, one that fills it, and ones larger.
  const std::vector<std::vector<std::size_t>> cases{
      {1, 2, 3}, {65535, 1, 1}, {65536}, {10, 65536, 10}, {100, 200000, 3, 70000}, {65530, 10, 65530, 10},
  };
  const Temp_Folder folder("zavrolin-output");
  // The newline after each text counts too: 65535 letters and their newline make 65536 bytes,
  // while 65530 and a newline leave five bytes free, so the next ten letters cross the edge.
  for (const std::vector<std::size_t>& sizes : cases) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    const std::filesystem::path path = folder.write("out", "");
    std::string expected;
    {
      const Descriptor file(path.string(), O_WRONLY | O_TRUNC);
      ASSERT_GE(file.fd(), 0);
      Descriptor_Buffer buffer(file.fd());
      std::ostream out(&buffer);
      // A new letter for each write makes swapped or lost pieces visible in the comparison.
      char letter = 'a';
      for (const std::size_t size : sizes) {
        const std::string text(size, letter);
        letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
        out << text << '\n';
        expected += text + '\n';
      }
      // Asked while buffer and descriptor still live; the file is read only after both are gone.
      EXPECT_FALSE(output_failure(out).has_value());
      EXPECT_EQ(buffer.error(), 0);
    }
    EXPECT_EQ(file_text(path), expected);
  }
}

TEST(Descriptor_Buffer, AFailedWriteIsReportedWithItsReason) {
  struct Case {
    const char* path;
    int flags;
    int error;
    std::string reason;
  };
  // /dev/full can be opened but refuses every write, and a descriptor opened read-only refuses
  // writing with EBADF.
  const Case cases[]{
      {"/dev/full", O_WRONLY, ENOSPC, "kein Platz mehr auf dem Datenträger"},
      {"/dev/null", O_RDONLY, EBADF, "die Standardausgabe ist nicht zum Schreiben offen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Descriptor file(c.path, c.flags);
    if (file.fd() < 0) GTEST_SKIP() << "no " << c.path;
    // Ten bytes fit in the buffer, so their failure shows only once they are passed on; 100000
    // bytes exceed it.
    for (const std::size_t size : {std::size_t{10}, std::size_t{100000}}) {
      SCOPED_TRACE(size);
      // A fresh buffer for each size keeps the first error out of the second round.
      Descriptor_Buffer buffer(file.fd());
      std::ostream out(&buffer);
      out << std::string(size, 'x');
      EXPECT_EQ(output_failure(out), "zavrolin-calc: die Ausgabe ließ sich nicht schreiben: " + c.reason);
      EXPECT_EQ(buffer.error(), c.error);
    }
  }
}

TEST(Descriptor_Buffer, NothingWrittenIsNoFailure) {
  const Descriptor full("/dev/full", O_WRONLY);
  if (full.fd() < 0) GTEST_SKIP() << "no /dev/full";
  Descriptor_Buffer buffer(full.fd());
  std::ostream out(&buffer);
  EXPECT_FALSE(output_failure(out).has_value());
  // An empty text hands over no bytes, so even a full device has nothing to refuse.
  out << "";
  EXPECT_FALSE(output_failure(out).has_value());
}

TEST(Output_Failure, AStreamOfAnotherKindFailsWithoutAReason) {
  std::ostringstream out;
  out << "Bericht";
  EXPECT_FALSE(output_failure(out).has_value());
  // A string stream has no descriptor and so no error number, which leaves the message without a
  // colon and reason.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(output_failure(out), "zavrolin-calc: die Ausgabe ließ sich nicht schreiben");
}

}  // namespace
