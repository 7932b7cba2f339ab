// WorkArea: a fresh working directory for program tests, with the tiny test
// language linked in as "tiny"; programs run there with HOME there too, so
// no defaults file of the machine's reaches them.
#ifndef VELM_TESTS_SUPPORT_WORK_AREA_H_
#define VELM_TESTS_SUPPORT_WORK_AREA_H_

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_directory.h"

namespace velm::testing {

class WorkArea {
 public:
  WorkArea();

  const std::string& path() const { return directory_.path(); }
  std::string file(const std::string& name) const { return directory_.file(name); }
  std::string write(const std::string& name, const std::string& text) const {
    return directory_.write(name, text);
  }

  // Settings that run a program in the area, with `input` on its standard
  // input.
  ProgramSettings settings(const std::string& input = "") const;
  // velm run in the area with "-l tiny" before `arguments`.
  ProgramOutcome velm(std::vector<std::string> arguments, const std::string& input = "") const;

 private:
  TempDirectory directory_;
};

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_WORK_AREA_H_
