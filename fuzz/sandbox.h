// Sandbox: the scratch directory of one fuzzing process. It holds a private
// copy of the tiny test language, into which a harness writes the file under
// test, and is the working directory while the harness runs, so that nothing
// a harness makes lands anywhere else. It is removed when the process exits
// normally. Standard output goes to /dev/null: the readers print progress
// and results there, which would only slow the fuzzer down.
#ifndef VELM_FUZZ_SANDBOX_H_
#define VELM_FUZZ_SANDBOX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velm::fuzz {

class Sandbox {
 public:
  // The process's sandbox, made on first use.
  static const Sandbox& instance();

  // The scratch directory, and the tiny language copied into it.
  const std::string& path() const { return path_; }
  const std::string& languageDirectory() const { return language_; }

  // Replaces file `name` of the language copy with `bytes`; returns its path.
  std::string writeLanguageFile(const std::string& name, std::string_view bytes) const;
  // Puts back the original of file `name` of the language copy.
  void restoreLanguageFile(const std::string& name) const;
  // Writes `bytes` to `name` inside the scratch directory; returns its path.
  std::string writeFile(const std::string& name, std::string_view bytes) const;

 private:
  Sandbox();

  std::string path_;
  std::string language_;
};

// The fuzzer's input as text.
inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace velm::fuzz

#endif  // VELM_FUZZ_SANDBOX_H_
