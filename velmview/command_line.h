// parseArguments: the command line of velmview,
// `velmview [--port N] [--host ADDR] [-l NAME] [-h|--help] [--version]`.
#ifndef VELMVIEW_COMMAND_LINE_H_
#define VELMVIEW_COMMAND_LINE_H_

#include <string>

namespace velmview {

struct ViewOptions {
  int port = 8787;               // 0: the system chooses a free port
  std::string host = "127.0.0.1";
  std::string languageName;      // as velm's -l; empty for velm's default
  bool help = false;
  bool version = false;
};

// Raises UsageError naming the faulty argument.
ViewOptions parseArguments(int argc, const char* const* argv);

// True unless `host` is 127.0.0.1 or localhost: the server is then reachable
// from other machines, which the program warns of.
bool isPublicHost(const std::string& host);

const std::string& usageText();

}  // namespace velmview

#endif  // VELMVIEW_COMMAND_LINE_H_
