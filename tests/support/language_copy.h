// LanguageCopy: a private copy of a test language directory in a fresh
// temporary directory, whose files a test may overwrite or remove. The copy
// is deleted with the object.
#ifndef VELM_TESTS_SUPPORT_LANGUAGE_COPY_H_
#define VELM_TESTS_SUPPORT_LANGUAGE_COPY_H_

#include <string>

namespace velm::testing {

// The tiny test language shipped under tests/data/tiny.
std::string tinyLanguageDirectory();

class LanguageCopy {
 public:
  // Copies every file of `source` (default: the tiny language).
  explicit LanguageCopy(const std::string& source = tinyLanguageDirectory());
  ~LanguageCopy();
  LanguageCopy(const LanguageCopy&) = delete;
  LanguageCopy& operator=(const LanguageCopy&) = delete;

  const std::string& path() const { return path_; }
  // Replaces file `name` of the copy with `contents`.
  void write(const std::string& name, const std::string& contents) const;
  void remove(const std::string& name) const;

 private:
  std::string root_;  // the temporary directory
  std::string path_;  // root_ + "/tiny"
};

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_LANGUAGE_COPY_H_
