// OutputTarget: where a table or image goes, standard output or a path.
// - A regular file is written under a temporary name beside it and only takes
//   its real name at commit(), so a failed run leaves any earlier file of that
//   name untouched and never a half-written one.
// - A symbolic link is followed to the path it names; that file is written
//   as above and the link stays a link.
// - Anything else (a device, a FIFO) is written in place, as a shell
//   redirection would, and stays what it is. Such a write cannot be undone.
#ifndef ANALYSIS_OUTPUT_TARGET_H_
#define ANALYSIS_OUTPUT_TARGET_H_

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace analysis {

class OutputTarget {
 public:
  // path "-" is standard output. Without `replace`, anything existing at
  // path is an error (raised here when it exists already, at commit() when
  // it appeared meanwhile). `inputs` are the paths being read ("-" for
  // none): the output may never be an input file itself. Throws Error.
  OutputTarget(const std::string& path, bool replace, const std::vector<std::string>& inputs);
  ~OutputTarget();  // removes the temporary file unless committed
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  std::ostream& stream();
  // Flushes and gives a temporary file its name. Throws Error on a write
  // failure.
  void commit();

 private:
  void openInPlace();
  void openTemporary();
  void giveTemporaryItsName();

  std::string path_;         // as the user gave it, for messages
  std::string destination_;  // path_ with symbolic links followed (for a temporary)
  std::string temporary_;    // empty when writing in place
  bool replace_;
  bool committed_ = false;
  std::ofstream file_;
};

}  // namespace analysis

#endif  // ANALYSIS_OUTPUT_TARGET_H_
