/*
 * Turns the argument list into a ViewOptions, reading from left to right over the defaults.
 * Options with a value take it from the argument that follows, and a repeated option keeps the
 * last value given. The first fault met is thrown as a UsageError; help and version only set
 * flags, which leaves the printing to the caller.
 */
#include "velmview/command_line.h"

#include <charconv>

#include "velmview/error.h"

namespace velmview {

namespace {

int portNumber(const std::string& text) {
  int port = -1;
  // from_chars stops at the first character that doesn't fit, so "80x" is caught by comparing
  // `end` with the end of the text, and a number too large for int by `error`. "-1" does parse and
  // is left to the range test.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 0 ||
      port > 65535) {
    throw UsageError("--port needs a whole number from 0 to 65535, not '" + text + "'");
  }
  return port;
}

}  // namespace

ViewOptions parseArguments(int argc, const char* const* argv) {
  ViewOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError("option " + name + " needs a value");
      // Moving `i` on keeps the loop from reading the value as an option. The value is taken
      // whatever it looks like: "--host --help" sets the host to "--help".
      return argv[++i];
    };
    if (name == "-h" || name == "--help") {
      // Parsing goes on, so an unknown argument after this one still throws.
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--port") {
      options.port = portNumber(value());
    } else if (name == "--host") {
      options.host = value();
      if (options.host.empty()) throw UsageError("--host needs an address");
    } else if (name == "-l") {
      options.languageName = value();
    } else {
      throw UsageError("unknown argument " + name);
    }
  }
  return options;
}

// Compares the text as given; no name is looked up.
bool isPublicHost(const std::string& host) { return host != "127.0.0.1" && host != "localhost"; }

const std::string& usageText() {
  // The defaults are written out here by hand and have to be kept in step with ViewOptions.
  static const std::string text =
      "Usage: velmview [OPTION]...\n"
      "Serves a page on which a word or nonword is run on velm's network and\n"
      "every layer's activations are shown cycle by cycle, with velm's result\n"
      "line, parameters, semantic target, prime and downloads of the run as an\n"
      "activation file, CSV and SVG.\n"
      "\n"
      "      --port N     listen on port N (default 8787; 0: a free port)\n"
      "      --host ADDR  listen on ADDR (default 127.0.0.1); any other address than\n"
      "                   127.0.0.1 or localhost lets other machines in, with a warning\n"
      "  -l NAME          the language, found as velm -l finds it\n"
      "                   (default english-sem-1.1.7.1)\n"
      "  -h, --help       show this help and exit\n"
      "      --version    show the version and exit\n"
      "\n"
      "On start it prints \"velmview: LANGUAGE at http://HOST:PORT/\".\n";
  return text;
}

}  // namespace velmview
