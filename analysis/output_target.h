// OutputTarget: where a table or image goes, standard output or a file. A file is
// written under a temporary name beside it and only takes its real name at
// commit(), so a failed run leaves any earlier file of that name untouched
// and never a half-written one.
#ifndef ANALYSIS_OUTPUT_TARGET_H_
#define ANALYSIS_OUTPUT_TARGET_H_

#include <fstream>
#include <ostream>
#include <string>

namespace analysis {

class OutputTarget {
 public:
  // path "-" is standard output. Without `replace`, an existing file at path
  // is an error (raised here when it exists already, at commit() when it
  // appeared meanwhile). `input` is the path being read ("-" for none): the
  // output may never be the input file itself. Throws Error.
  OutputTarget(const std::string& path, bool replace, const std::string& input);
  ~OutputTarget();  // removes the temporary file unless committed
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  std::ostream& stream();
  // Flushes and gives the file its name. Throws Error on a write failure.
  void commit();

 private:
  std::string path_;
  std::string temporary_;
  bool replace_;
  bool committed_ = false;
  std::ofstream file_;
};

}  // namespace analysis

#endif  // ANALYSIS_OUTPUT_TARGET_H_
