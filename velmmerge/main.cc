// velmmerge OUT DIR...: merges the shard directories of one velm run
// (velm --shard K/N) into OUT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/version.h"
#include "velmmerge/shard_merge.h"

namespace {

// The caller picks the stream: standard output when help was asked for, standard error when
// arguments are missing.
void printUsage(std::FILE* out) {
  std::fputs(
      "Usage: velmmerge OUT DIR...\n"
      "Merges the result directories of the shards of one velm run (velm --shard K/N)\n"
      "into the new directory OUT, as the single run would have written it.\n"
      "\n"
      "  -h, --help          show this help and exit\n"
      "      --version       show the version and exit\n",
      out);
}

// A null shortName means that the option has no short form; strcmp must not be given a null
// pointer, hence the test before it.
bool isOption(const char* argument, const char* shortName, const char* longName) {
  return (shortName != nullptr && std::strcmp(argument, shortName) == 0) ||
         std::strcmp(argument, longName) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Options count only as the sole argument; in a longer command line "--help" is taken as a
  // directory name.
  if (argc == 2 && isOption(argv[1], "-h", "--help")) {
    printUsage(stdout);
    return EXIT_SUCCESS;
  }
  if (argc == 2 && isOption(argv[1], nullptr, "--version")) {
    std::printf("velmmerge version %d.%d%s\n", velm::kVersionMajor, velm::kVersionMinor,
                velm::kVersionSuffix);
    return EXIT_SUCCESS;
  }
  if (argc < 3) {
    std::fprintf(stderr, "velmmerge: an output directory and at least one shard directory are "
                         "needed\n");
    printUsage(stderr);
    return EXIT_FAILURE;
  }
  try {
    // "velmmerge out a b" has argc 4: argv[1] is the output, and the vector holds a and b.
    long failed = velm::mergeShards(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    // Inside the try block, so that an exception from it also ends in the failure status.
    velm::flushStandardOutput();
    // The single run would have ended with status 1: so does the merge.
    if (failed > 0) {
      std::fprintf(stderr, "velmmerge: %ld batch command line%s failed (the lines beginning "
                           "\"error:\")\n", failed, failed == 1 ? "" : "s");
      return EXIT_FAILURE;
    }
  } catch (const std::exception& error) {
    // Flushed first so that buffered output comes before the message.
    std::fflush(stdout);
    std::fprintf(stderr, "velmmerge: %s\n", error.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
