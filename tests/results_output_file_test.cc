/*
 * Drives OutputFile over real descriptors: what is written arrives in order, a failed write throws
 * an error naming the path, and a move leaves the source closed. The path is handed in beside the
 * already open descriptor.
 */
#include "results/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_directory.h"

namespace velm {
namespace {

TEST(OutputFile, WritesEverythingHandedOver) {
  testing::TempDirectory dir;
  std::string path = dir.file("out");
  OutputFile file(::open(path.c_str(), O_WRONLY | O_CREAT, 0644), path);
  // 1,048,576 bytes, so with the 5 of the first write the file must hold 1,048,581.
  std::string big(1 << 20, 'x');
  file.write("head\n");
  file.write(big);
  file.close();
  EXPECT_FALSE(file.isOpen());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "head\n" + big);
}

TEST(OutputFile, FullDeviceRaisesWriteErrorNamingThePath) {
  int fd = ::open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full here";
  OutputFile file(fd, "/dev/full");
  try {
    // Linux fails writes to this device with ENOSPC, and the error must come from write itself,
    // without waiting for close.
    file.write("Cycle1 L0 1.000000 c\n");
    FAIL() << "a write to /dev/full succeeded";
  } catch (const WriteError& error) {
    EXPECT_STREQ(error.what(), "Cannot write /dev/full: No space left on device");
  }
}

TEST(OutputFile, MovingHandsOverTheDescriptor) {
  testing::TempDirectory dir;
  std::string path = dir.file("out");
  OutputFile first(::open(path.c_str(), O_WRONLY | O_CREAT, 0644), path);
  OutputFile second = std::move(first);
  // Reads the moved-from object on purpose: it must report itself closed.
  EXPECT_FALSE(first.isOpen());
  second.write("ok");
  second.close();
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "ok");
}

}  // namespace
}  // namespace velm
