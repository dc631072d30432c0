/*
 * Checks the small-file reader and the input-file helpers against regular, empty, oversized,
 * sparse, missing, unreadable and non-file paths, among them a named pipe, a device and a folder.
 * Every call that could block on the pipe goes through WithinSeconds, so a read that hangs becomes
 * a failure. The unreadable-file case needs an unprivileged user and is skipped where none exists.
 */
#include "platform/small_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "platform/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unprivileged.h"
#include "tests/support/zip_builder.h"

namespace {

using platform::SmallFileRead;
using test_support::ScratchFolder;
using test_support::WriteBytes;

// Runs read on a thread of its own and gives up after a few seconds; a read
// that waits on the pipe at fifo is then freed by a writer that comes and
// goes, so a fault fails the test instead of hanging it.
template <typename Read>
auto WithinSeconds(const std::string& fifo, Read read) -> decltype(read()) {
  // std::launch::async forces a separate thread, so wait_for can time out while read is still
  // stuck.
  auto result = std::async(std::launch::async, read);
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the read of " << fifo << " waited for a writer";
    // Opening the write end without blocking lets a reader stuck opening the pipe go on, and
    // closing it at once gives that reader end of file, so get below can return.
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  return result.get();
}

// The cap is 64 bytes, so 64 bytes read whole and 65 is TooLong; text keeps "untouched" for every
// result but Read, and IsReadableFile must be true for exactly the Read and TooLong paths.
TEST(ReadSmallFile, ReadsRegularFilesUpToTheCapAndRefusesAllElse) {
  ScratchFolder dir;
  WriteBytes(dir.Make("level.txt"), "5 1 40 120 300 0");
  WriteBytes(dir.Make("empty.txt"), "");
  WriteBytes(dir.Make("at_cap.txt"), std::string(64, '7'));
  WriteBytes(dir.Make("over_cap.txt"), std::string(65, '7'));
  dir.Make("folder/x");
  const std::string fifo = dir.path() + "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A sparse file far longer than the cap, which would take long to read.
  {
    int fd = open((dir.path() + "huge.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // 2^36 bytes, 64 GiB, that take no disk space, so the reader has to refuse it by size rather
    // than by reading it.
    ASSERT_EQ(ftruncate(fd, off_t{1} << 36), 0);
    close(fd);
  }
  // A path through a regular file, such as level.txt/inside, counts as Missing, as does the empty
  // path.
  struct Case {
    std::string path;
    SmallFileRead result;
    std::string text;
  } cases[] = {
      {dir.path() + "level.txt", SmallFileRead::Read, "5 1 40 120 300 0"},
      {dir.path() + "empty.txt", SmallFileRead::Read, ""},
      {dir.path() + "at_cap.txt", SmallFileRead::Read, std::string(64, '7')},
      {dir.path() + "over_cap.txt", SmallFileRead::TooLong, ""},
      {dir.path() + "huge.txt", SmallFileRead::TooLong, ""},
      {dir.path() + "missing.txt", SmallFileRead::Missing, ""},
      {dir.path() + "level.txt/inside", SmallFileRead::Missing, ""},
      {"", SmallFileRead::Missing, ""},
      {dir.path() + "folder", SmallFileRead::NotAFile, ""},
      {"/dev/zero", SmallFileRead::NotAFile, ""},
      {fifo, SmallFileRead::NotAFile, ""},
  };
  for (const Case& c : cases) {
    std::string text = "untouched";
    SmallFileRead result =
        WithinSeconds(fifo, [&] { return platform::ReadSmallFile(c.path, 64, &text); });
    EXPECT_EQ(result, c.result) << c.path;
    EXPECT_EQ(text, c.result == SmallFileRead::Read ? c.text : "untouched") << c.path;
    const bool regular =
        c.result == SmallFileRead::Read || c.result == SmallFileRead::TooLong;
    EXPECT_EQ(WithinSeconds(fifo, [&] { return platform::IsReadableFile(c.path); }),
              regular)
        << c.path;
  }
}

TEST(ReadSmallFile, AFileItMayNotReadFails) {
  ScratchFolder dir;
  const std::string path = dir.Make("secret.txt");
  WriteBytes(path, "1 2 3");
  // A privileged process could read a file with mode 0 anyway, so the read runs through
  // RunUnprivileged, and the reader must report Failed, not Missing.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  auto result = test_support::RunUnprivileged(dir.path(), [&] {
    std::string text;
    return platform::ReadSmallFile(path, 64, &text) == SmallFileRead::Failed;
  });
  if (result == test_support::Unprivileged::Unavailable)
    GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(result, test_support::Unprivileged::Passed);
}

TEST(InputFile, APipeInAFilesPlaceIsRefusedWithoutWaiting) {
  ScratchFolder dir;
  const std::string fifo = dir.path() + "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  platform::InputFile file;
  EXPECT_FALSE(WithinSeconds(fifo, [&] { return file.Open(fifo); }));
  std::string text;
  EXPECT_FALSE(WithinSeconds(fifo, [&] { return platform::ReadWholeFile(fifo, &text); }));
}

}  // namespace
