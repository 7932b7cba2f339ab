/*
 * Derives file and directory names from a run's input and creates them without replacing what
 * exists. The naming functions reduce a text to letters and digits, candidateFileName adds a
 * number, and the create functions walk through the numbers until the system grants a name. The
 * existence test only skips names known to be taken; mkdir or an exclusive open makes the final
 * decision, so a name lost in between leads to the next number.
 */
#include "driver/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "common/files.h"
#include "common/format.h"

namespace velm {

namespace {

constexpr const char* kDefaultStem = "results";
constexpr const char* kDirectoryExtension = ".velm";

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// An empty text gives false here, but fileStem still ends with the default stem for it because no
// character is kept.
bool isAllBlanks(const std::string& text) {
  return !text.empty() && text.find_first_not_of('+') == std::string::npos;
}

[[noreturn]] void raiseCannotCreateDirectory(const std::string& path) {
  throw Error(formatMessage("Cannot create directory %s: %s", path.c_str(), std::strerror(errno)));
}

// mkdir with mode 0700 (the file-creation mask applies); false when the name
// is taken, an error for any other failure.
bool makeDirectoryUnlessTaken(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  if (errno == EEXIST) return false;
  raiseCannotCreateDirectory(path);
}

// Numbering from the start skips the plain name: base "x" and ".acts" begin with "x-1.acts"
// instead of "x.acts".
int firstNumber(bool numberedFromStart) { return numberedFromStart ? 1 : 0; }

}  // namespace

std::string fileStem(const std::string& input) {
  if (input == "--" || isAllBlanks(input)) return kDefaultStem;
  size_t lastSeparator = input.find_last_of("/\\:");
  size_t start = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  std::string stem;
  for (size_t i = start; i < input.size(); ++i) {
    // Dots and blanks are dropped but the letters of an extension stay, so "data/my list.txt"
    // gives "mylisttxt".
    if (isAsciiLetterOrDigit(input[i])) stem += input[i];
  }
  // A name of no characters would give the hidden directory ".velm".
  return stem.empty() ? kDefaultStem : stem;
}

std::string fileNameOfStimulus(const std::string& stimulus) {
  std::string name = stimulus;
  for (char& c : name) {
    if (!isAsciiLetterOrDigit(c)) c = '_';
  }
  return name;
}

std::string candidateFileName(const std::string& base, const std::string& extension, int number) {
  if (number == 0) return base + extension;
  return base + formatMessage("-%d", number) + extension;
}

std::string uniqueFileName(const std::string& base, const std::string& extension,
                           bool numberedFromStart) {
  for (int number = firstNumber(numberedFromStart);; ++number) {
    std::string name = candidateFileName(base, extension, number);
    // The name is only found, not claimed, so another process may take it before the caller
    // creates it.
    if (!fileExists(name)) return name;
  }
}

void createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0) raiseCannotCreateDirectory(path);
}

std::string createUniqueDirectory(const std::string& base, const std::string& extension) {
  for (int number = 0;; ++number) {
    std::string name = candidateFileName(base, extension, number);
    if (!fileExists(name) && makeDirectoryUnlessTaken(name)) return name;
  }
}

int createUniqueFile(const std::string& base, const std::string& extension,
                     bool numberedFromStart, std::string& path) {
  for (int number = firstNumber(numberedFromStart);; ++number) {
    path = candidateFileName(base, extension, number);
    if (fileExists(path)) continue;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name moves on to the next number. Any other failure, such as a missing
    // directory, could repeat for every candidate and loop without end, so it is returned with
    // errno intact for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

std::string createOutputDirectory(const std::string& resultDirectory, const std::string& stem) {
  if (resultDirectory.empty()) return createUniqueDirectory(stem, kDirectoryExtension);
  // A run started beside this one may create the same directory between the
  // test and the mkdir; it is then there to be used.
  if (!fileExists(resultDirectory)) makeDirectoryUnlessTaken(resultDirectory);
  return resultDirectory;
}

OutputFile createResultFile(const char* kind, const std::string& base,
                            const std::string& extension, bool numbered) {
  std::string path;
  int fd = createUniqueFile(base, extension, numbered, path);
  if (fd < 0) {
    throw Error(formatMessage("Cannot create %s file %s: %s", kind, path.c_str(),
                              std::strerror(errno)));
  }
  return OutputFile(fd, path);
}

ActivationFileCreator activationFileCreator(const std::string& directory,
                                            const std::string& extension) {
  // Both strings are captured by copy, because the returned function is called after the
  // references passed in may have ended.
  return [directory, extension](const std::string& stimulus, bool numbered) {
    return createResultFile("ACTS", directory + fileNameOfStimulus(stimulus), extension, numbered);
  };
}

}  // namespace velm
