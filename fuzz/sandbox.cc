/*
 * Gives a fuzzing process a private directory to work in. The first call of instance() runs the
 * constructor, which makes the directory, copies the language into it and makes it the working
 * directory; later calls return the same object. Each write replaces the whole file, so a short
 * input leaves no tail of a longer one before it.
 */
#include "fuzz/sandbox.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace velm::fuzz {

namespace {

namespace fs = std::filesystem;

// Memory-backed when the machine has /dev/shm: a harness writes a file for
// every input it runs.
fs::path scratchRoot() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also catches a write that fails only
  // then.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Kept outside the Sandbox: its constructor registers removeScratch before it finishes, so at exit
// the object is destroyed first and path_ is gone.
std::string scratchPath;

void removeScratch() {
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::remove_all(scratchPath, ignored);
}

}  // namespace

const Sandbox& Sandbox::instance() {
  static const Sandbox sandbox;
  return sandbox;
}

Sandbox::Sandbox() {
  std::string pattern = (scratchRoot() / "velm-fuzz-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  language_ = path_ + "/tiny";
  fs::copy(TINY_LANGUAGE_DIR, language_, fs::copy_options::recursive);
  scratchPath = path_;
  std::atexit(removeScratch);
  fs::current_path(path_);
  if (std::freopen("/dev/null", "w", stdout) == nullptr)
    throw std::runtime_error("cannot send standard output to /dev/null");
}

std::string Sandbox::writeLanguageFile(const std::string& name, std::string_view bytes) const {
  std::string path = language_ + "/" + name;
  writeBytes(path, bytes);
  return path;
}

void Sandbox::restoreLanguageFile(const std::string& name) const {
  fs::copy_file(std::string(TINY_LANGUAGE_DIR) + "/" + name, language_ + "/" + name,
                fs::copy_options::overwrite_existing);
}

std::string Sandbox::writeFile(const std::string& name, std::string_view bytes) const {
  std::string path = path_ + "/" + name;
  writeBytes(path, bytes);
  return path;
}

}  // namespace velm::fuzz
