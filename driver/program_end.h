// ProgramEnd: thrown by an option that finishes the program's work while the
// command line is read (-h, --version, --speedtest). The entry catches it,
// destroys what the run has built and exits with its status. It is not an
// Error, so no error report catches it by accident.
#ifndef VELM_DRIVER_PROGRAM_END_H_
#define VELM_DRIVER_PROGRAM_END_H_

namespace velm {

class ProgramEnd {
 public:
  explicit ProgramEnd(int status) : status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace velm

#endif  // VELM_DRIVER_PROGRAM_END_H_
