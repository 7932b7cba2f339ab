// TempDirectory: a fresh directory under /tmp for one test, removed with all
// its contents when the object goes.
#ifndef VELM_TESTS_SUPPORT_TEMP_DIRECTORY_H_
#define VELM_TESTS_SUPPORT_TEMP_DIRECTORY_H_

#include <string>

namespace velm::testing {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `text` to `name` inside the directory; returns its path.
  std::string write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_TEMP_DIRECTORY_H_
