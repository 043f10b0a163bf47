#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/errors.h"

namespace tallyfix::platform {
namespace {

// From the system's refusal to what the error box says: the Windows code must
// carry the same meaning, so its message never says something else.
TEST(WindowsErrorCodeTest, EveryErrnoGetsTheCodeAndMessageOfItsMeaning) {
  const struct {
    int errno_value;
    int code;
    const char* message;
  } cases[] = {
      {0, 0, "I/O エラー (0)"},
      {ENOENT, 2, "ファイルが見つかりません"},
      {ENOTDIR, 3, "不正なファイル名です"},
      {EMFILE, 4, "オープンしたファイルが多すぎます"},
      {ENFILE, 4, "オープンしたファイルが多すぎます"},
      {EACCES, 5, "ファイルへのアクセスが拒否されました"},
      {EPERM, 5, "ファイルへのアクセスが拒否されました"},
      {EROFS, 5, "ファイルへのアクセスが拒否されました"},
      {ENOMEM, 8, "I/O エラー (8)"},
      {ENOMEDIUM, 21, "I/O エラー (21)"},
      {ENXIO, 21, "I/O エラー (21)"},
      {ENODEV, 21, "I/O エラー (21)"},
      {EIO, 21, "I/O エラー (21)"},
      {EBUSY, 32, "I/O エラー (32)"},
      {ESTALE, 53, "I/O エラー (53)"},
      {ENOTCONN, 53, "I/O エラー (53)"},
      {EHOSTDOWN, 53, "I/O エラー (53)"},
      {EHOSTUNREACH, 53, "I/O エラー (53)"},
      {ENETDOWN, 53, "I/O エラー (53)"},
      {ENETUNREACH, 53, "I/O エラー (53)"},
      {EEXIST, 80, "I/O エラー (80)"},
      {EINVAL, 87, "I/O エラー (87)"},
      {ENOSPC, 112, "I/O エラー (112)"},
      {ENOTEMPTY, 145, "I/O エラー (145)"},
      {ENAMETOOLONG, 206, "I/O エラー (206)"},
      {ETIMEDOUT, 1460, "I/O エラー (1460)"},
      {ELOOP, 1921, "I/O エラー (1921)"},
      // Without a closer meaning: a general failure.
      {EXDEV, 31, "I/O エラー (31)"},
  };
  for (const auto& c : cases) {
    const int code = WindowsErrorCode(c.errno_value);
    EXPECT_EQ(code, c.code) << "errno " << c.errno_value;
    EXPECT_STREQ(InOutError(code).what(), c.message) << "errno " << c.errno_value;
  }
}

}  // namespace
}  // namespace tallyfix::platform
