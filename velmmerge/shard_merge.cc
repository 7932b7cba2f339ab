/*
 * Rebuilds the output of one run from the records its shards left. mergeShards checks the output
 * path, openShards checks the set of shards and sorts it by number, and Merge::run then reads the
 * records in step: the shards must list the same plan, while the output of a unit is taken from
 * the one shard that owns it. Units are committed in plan order to the result and statistics
 * writers, and finish() closes these and keeps the count of failed commands. The set is checked
 * before the output directory is created, so a refused set leaves none behind.
 */
#include "velmmerge/shard_merge.h"

#include <memory>

#include "common/error.h"
#include "common/files.h"
#include "common/format.h"
#include "common/run_seed.h"
#include "common/screen.h"
#include "driver/output_files.h"
#include "driver/shard_record.h"
#include "driver/stepping.h"
#include "driver/unit_commit.h"
#include "results/output_file.h"
#include "results/rt_writer.h"
#include "results/statistics_collector.h"

namespace velm {

namespace {

using Readers = std::vector<std::unique_ptr<ShardRecordReader>>;

// The shards in the order K = 1 to N, after the checks that they belong
// together and finished.
Readers openShards(const std::vector<std::string>& directories) {
  Readers byDirectory;
  for (const std::string& directory : directories) {
    byDirectory.push_back(std::make_unique<ShardRecordReader>(directory));
  }
  // The reference outlives the moves below: they hand over the unique_ptr, not the reader it
  // points to.
  const ShardHeader& first = byDirectory.front()->header();
  Readers shards(static_cast<size_t>(first.count));
  for (size_t i = 0; i < byDirectory.size(); ++i) {
    const ShardHeader& h = byDirectory[i]->header();
    const std::string& directory = directories[i];
    if (h.count != first.count || h.job != first.job) {
      throw Error(formatMessage("%s is a shard of another job than %s (another batch file, "
                                "options or number of shards)",
                                directory.c_str(), directories[0].c_str()));
    }
    // Shard K goes to slot K - 1, so directories given as 3, 1, 2 end up as 1, 2, 3. A filled slot
    // means a duplicate, which must occur when there are more directories than shards.
    if (shards[static_cast<size_t>(h.index - 1)]) {
      throw Error(formatMessage("%s and %s are both shard %d of %d",
                                shards[static_cast<size_t>(h.index - 1)]->path().c_str(),
                                byDirectory[i]->path().c_str(), h.index, h.count));
    }
    shards[static_cast<size_t>(h.index - 1)] = std::move(byDirectory[i]);
  }
  for (size_t k = 0; k < shards.size(); ++k) {
    if (!shards[k]) {
      throw Error(formatMessage("shard %zu of %d is missing", k + 1, first.count));
    }
  }
  for (const auto& shard : shards) {
    const std::string& record = shard->path();
    std::string directory = record.substr(0, record.rfind('/'));
    if (!shard->finished()) {
      throw Error(formatMessage("shard %d of %d (%s) did not run to its end",
                                shard->header().index, first.count, directory.c_str()));
    }
    std::optional<std::string> statistics =
        fileText(directory + "/" + shard->header().statisticsFile);
    if (!statistics || statistics->find("Total Count: ") == std::string::npos) {
      throw Error(formatMessage("shard %d of %d (%s) has no final table in its statistics file",
                                shard->header().index, first.count, directory.c_str()));
    }
  }
  return shards;
}

// The seed line of the merged files: the shards' seed when they share it,
// else every shard's.
RunSeed mergedSeed(const Readers& shards) {
  RunSeed seed(shards.front()->header().seed, true);
  bool shared = true;
  for (const auto& shard : shards) shared = shared && shard->header().seed == seed.value;
  if (shared) return seed;
  std::string listed;
  // Seeds 5 and 9 give "5 (shard 1), 9 (shard 2), a stream per unit of work".
  for (const auto& shard : shards) {
    listed += formatMessage("%s%u (shard %d)", listed.empty() ? "" : ", ",
                            static_cast<unsigned>(shard->header().seed), shard->header().index);
  }
  seed.described = listed + ", a stream per unit of work";
  return seed;
}

// The parameters file text with its seed line ("# Random seed: ...", the
// second line) made the merged one.
std::string withSeedLine(const std::string& parameters, const RunSeed& seed) {
  // start is the first character of the second line and end its newline, which the last substr
  // keeps: "a\nb\nc" has start 2 and end 3. The text must have a newline after its second line, as
  // substr throws for npos.
  size_t start = parameters.find('\n') + 1;
  size_t end = parameters.find('\n', start);
  return parameters.substr(0, start) + "# Random seed: " + seed.text() +
         parameters.substr(end);
}

void writeFile(const std::string& path, const std::string& text) {
  std::string created;
  int fd = createUniqueFile(path, "", false, created);
  // A file created under another name counts as a failure too, so the text lands at exactly this
  // path or not at all.
  if (fd < 0 || created != path) {
    throw Error(formatMessage("Cannot create %s", path.c_str()));
  }
  OutputFile file(fd, path);
  file.write(text);
  file.close();
}

class Merge {
 public:
  Merge(const std::string& out, Readers shards)
      : out_(out), shards_(std::move(shards)), header_(shards_.front()->header()) {}

  void run() {
    RunSeed seed = mergedSeed(shards_);
    createDirectory(out_);
    writeFile(out_ + "/parameters", withSeedLine(header_.parametersText, seed));
    std::string base = out_ + "/" + header_.stem;
    RTWriter rt(createResultFile("RT", base, header_.rtExtension, false), seed,
                header_.languageBlock, header_.batch, header_.batchLabel);
    rt.setSteppingHeader(header_.steppingHeader);
    StatisticsCollector statistics;
    statistics.startFile(createResultFile("STATS", base, ".stats", false), seed,
                         header_.languageBlock);
    UnitCommitter committer(screen_, &rt, statistics, {header_.incorrectLimit, false, true});

    bool aborted = false;
    bool skipping = false;
    std::vector<RecordedStep> steps(shards_.size());
    while (nextSteps(steps)) {
      const RecordedStep& step = steps.front();
      switch (step.kind) {
        case PlanItem::RepetitionStart:
          writeRepetitionStart(screen_, &rt, &statistics, header_.steppingHeader, step.label,
                               !step.automaticResetBefore);
          committer.startPass();
          break;
        case PlanItem::RepetitionEnd:
          // Lets the units of the next repetition be committed again. In a batch run the summary
          // is written even for a repetition cut short.
          skipping = false;
          if (header_.batch) statistics.writeSummary(header_.extended);
          break;
        case PlanItem::Failure:
          throw Error(formatMessage("the run ended with an error: %s", step.message.c_str()));
        // Stands last because it declares ending: C++ allows no jump to a later case label past
        // that initialisation.
        case PlanItem::Unit:
          // Skipped units are still read from the records, which keeps the shards aligned on the
          // same step.
          if (skipping) break;
          UnitEnding ending = committer.commit(ownerStep(steps, step.number).output);
          if (ending.kind == UnitEnding::None) break;
          // An ending other than Quit stops the pass but leaves aborted false, so "Job aborted."
          // is not written.
          aborted = ending.kind == UnitEnding::Quit;
          // -x and quit end the pass; quit also ends a stepping run after
          // the repetition's end.
          if (!header_.stepping) return finish(rt, statistics, committer, aborted);
          skipping = true;
          break;
      }
      // Outside the switch, where break leaves the loop. If a stepping run of three repetitions
      // quits in the second, the rest of its units are skipped, its end is handled, and the third
      // is not merged.
      if (step.kind == PlanItem::RepetitionEnd && aborted) break;
    }
    finish(rt, statistics, committer, aborted);
  }

 private:
  // The next step of every shard, which must be the same step.
  bool nextSteps(std::vector<RecordedStep>& steps) {
    bool any = false, all = true;
    for (size_t k = 0; k < shards_.size(); ++k) {
      // Stored first so that every record advances; a call inside the && below would be left out
      // once all is false.
      bool got = shards_[k]->nextStep(steps[k]);
      any = any || got;
      all = all && got;
    }
    if (any != all) throw Error("the shards' records hold different plans of the run");
    for (size_t k = 1; all && k < shards_.size(); ++k) {
      if (steps[k].kind != steps[0].kind || steps[k].number != steps[0].number ||
          steps[k].label != steps[0].label) {
        throw Error(formatMessage("the record of shard %zu plans the run otherwise than that of "
                                  "shard 1 (%s)",
                                  k + 1, shards_[k]->path().c_str()));
      }
    }
    return all;
  }

  const RecordedStep& ownerStep(std::vector<RecordedStep>& steps, long number) {
    // With 3 shards, unit 7 belongs to slot 7 % 3 = 1, which is shard 2.
    size_t owner = static_cast<size_t>(number % static_cast<long>(shards_.size()));
    if (!steps[owner].ran) {
      throw Error(formatMessage("shard %zu holds no output of unit %ld (%s)", owner + 1, number,
                                shards_[owner]->path().c_str()));
    }
    // Changes the step in place, so a second call for the same step would prefix the paths twice.
    for (CapturedFile& file : steps[owner].output.files) file.base = out_ + "/" + file.base;
    return steps[owner];
  }

  // Both normal exits of run() pass through here. The overall table and the comment must be
  // written before their files are closed.
  void finish(RTWriter& rt, StatisticsCollector& statistics, UnitCommitter& committer,
              bool aborted) {
    statistics.writeOverall(header_.extended);
    if (aborted) rt.writeComment("Job aborted.");
    committer.close();
    rt.close();
    statistics.close();
    failedCommands_ = committer.failedCommands();
  }

 public:
  // Batch command lines that failed in the merged run.
  long failedCommands() const { return failedCommands_; }

 private:
  long failedCommands_ = 0;

  std::string out_;
  Readers shards_;
  // Refers into the first reader of shards_, so shards_ must be declared before it, as members are
  // initialised in declaration order, and must keep that reader.
  const ShardHeader& header_;
  Screen screen_{Screen::Discarded};
};

}  // namespace

long mergeShards(const std::string& outDirectory,
                 const std::vector<std::string>& shardDirectories) {
  // openShards takes the front of the list, so it must not be empty.
  if (shardDirectories.empty()) throw Error("no shard directory given");
  if (fileExists(outDirectory)) {
    throw Error(formatMessage("%s already exists: the merge writes a new directory",
                              outDirectory.c_str()));
  }
  Merge merge(outDirectory, openShards(shardDirectories));
  merge.run();
  return merge.failedCommands();
}

}  // namespace velm
