// velmmerge OUT DIR...: merges the shard directories of one velm run
// (velm --shard K/N) into OUT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "common/console.h"
#include "velmmerge/shard_merge.h"

namespace {

void printUsage(const char* program) {
  std::printf(
      "Usage: %s OUT DIR...\n"
      "Merges the result directories of the shards of one velm run (velm --shard K/N)\n"
      "into the new directory OUT, as the single run would have written it.\n",
      program);
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "velmmerge";
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    printUsage(program);
    return EXIT_SUCCESS;
  }
  if (argc < 3) {
    std::fprintf(stderr, "velmmerge: an output directory and at least one shard directory are "
                         "needed\n");
    printUsage(program);
    return EXIT_FAILURE;
  }
  try {
    long failed = velm::mergeShards(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    velm::flushStandardOutput();
    // The single run would have ended with status 1: so does the merge.
    if (failed > 0) {
      std::fprintf(stderr, "velmmerge: %ld batch command line%s failed (the lines beginning "
                           "\"error:\")\n", failed, failed == 1 ? "" : "s");
      return EXIT_FAILURE;
    }
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "velmmerge: %s\n", error.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
