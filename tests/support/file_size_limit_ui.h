// SPDX-License-Identifier: MIT
// A full disk for as long as it lives: no file of the process grows past
// `bytes` (the limit holds for root too), and the signal that would end the
// process is ignored, so the write fails as on a full disk.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

class File_Size_Limit {
 public:
  explicit File_Size_Limit(rlim_t bytes) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old_), 0);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~File_Size_Limit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  File_Size_Limit(const File_Size_Limit&) = delete;
  File_Size_Limit& operator=(const File_Size_Limit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};
