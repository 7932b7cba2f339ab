/*
 * Copies a language directory below a uniquely named temporary root, which the constructor creates
 * and the destructor removes; write and remove work on paths below path_.
 */
#include "tests/support/language_copy.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velm::testing {

std::string tinyLanguageDirectory() { return std::string(TEST_DATA_DIR) + "/tiny"; }

LanguageCopy::LanguageCopy(const std::string& source) {
  std::string pattern = (std::filesystem::temp_directory_path() / "velm-language-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards `pattern` holds the name of the directory it
  // made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  path_ = root_ + "/tiny";
  std::filesystem::copy(source, path_, std::filesystem::copy_options::recursive);
}

LanguageCopy::~LanguageCopy() {
  // The overload with an error code reports a failed removal there instead of throwing from the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void LanguageCopy::write(const std::string& name, const std::string& contents) const {
  std::ofstream out(path_ + "/" + name, std::ios::trunc);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + path_ + "/" + name);
}

void LanguageCopy::remove(const std::string& name) const {
  std::filesystem::remove(path_ + "/" + name);
}

}  // namespace velm::testing
