/*
 * Creates a uniquely named directory, writes test files into it and removes the whole tree in the
 * destructor.
 */
#include "tests/support/temp_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velm::testing {

TempDirectory::TempDirectory() {
  char name[] = "/tmp/velm-test-dir-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot create a temporary directory");
  path_ = name;
}

TempDirectory::~TempDirectory() {
  // Takes up a removal error, so that the destructor does not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::write(const std::string& name, const std::string& text) const {
  std::string path = file(name);
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing first brings out errors that buffered text would otherwise hide until the stream
  // closes.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
  return path;
}

}  // namespace velm::testing
