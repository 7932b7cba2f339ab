#include "tests/support/file_text.h"

#include <fstream>
#include <sstream>

namespace velm::testing {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace velm::testing
