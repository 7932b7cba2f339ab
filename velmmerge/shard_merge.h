// mergeShards: puts the shards of one velm run (velm --shard K/N) together
// again into one output directory, as the single run would have written it:
// one RT file whose header lists every shard's seed, the results in batch
// order, statistics recomputed from all the results, the parameters file,
// and the activation files with the single run's names and numbers.
#ifndef VELM_VELMMERGE_SHARD_MERGE_H_
#define VELM_VELMMERGE_SHARD_MERGE_H_

#include <string>
#include <vector>

namespace velm {

// Checks that `shardDirectories` are every shard of one job (the same batch
// file content and options, each of K = 1 to N once) and that each ran to
// its end, then creates `outDirectory` (which must not exist) and writes
// the merged run into it. Returns the number of batch command lines that
// failed in the merged run. Raises an Error naming the shard at fault, or
// the file that could not be read or written.
long mergeShards(const std::string& outDirectory, const std::vector<std::string>& shardDirectories);

}  // namespace velm

#endif  // VELM_VELMMERGE_SHARD_MERGE_H_
