// velmview: serves a page that runs velm's network on a word and shows every
// layer's activations cycle by cycle.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "analysis/version.h"
#include "common/error.h"
#include "velmview/command_line.h"
#include "velmview/error.h"
#include "velmview/view_language.h"
#include "velmview/view_server.h"

int main(int argc, char** argv) {
  try {
    velmview::ViewOptions options = velmview::parseArguments(argc, argv);
    if (options.help) {
      std::cout << velmview::usageText();
      return 0;
    }
    if (options.version) {
      std::cout << analysis::versionLine("velmview");
      return 0;
    }
    // A browser that goes away in the middle of an answer must not end the
    // server: the failed write is reported to the HTTP library instead.
    std::signal(SIGPIPE, SIG_IGN);
    velmview::ViewLanguage language(options.languageName);
    // As many runs at once as the machine has cores: each run keeps one busy.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    velmview::ViewServer server(language, cores > 0 ? cores : 1);
    int port = server.bind(options.host, options.port);
    if (velmview::isPublicHost(options.host)) {
      std::fprintf(stderr,
                   "velmview: warning: listening on %s, which lets other machines run the "
                   "network; use 127.0.0.1 unless they should\n",
                   options.host.c_str());
    }
    std::printf("velmview: %s at http://%s:%d/\n", language.name().c_str(), options.host.c_str(),
                port);
    std::fflush(stdout);
    server.serve();
    return 0;
  } catch (const velmview::UsageError& error) {
    std::cerr << "velmview: " << error.what() << "\nTry 'velmview --help'.\n";
  } catch (const velm::Error& error) {
    std::cerr << "velmview: " << error.what() << "\n";
  }
  return 1;
}
