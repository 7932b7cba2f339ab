/*
 * Turns one shard's work into a file of tagged, length-prefixed fields and back. Header fields
 * come first and end with "steps"; then each plan step follows, a unit's output directly behind
 * its step. The reader takes fields strictly in the order the writer puts them, so a change to one
 * side needs the same change in the other. Texts of newly created activation files stay in their
 * own files and are read back by path while steps are read, so those files must still be there.
 * One field of lookahead, kept between calls, tells a unit that ran from one that did not.
 */
#include "driver/shard_record.h"

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "common/files.h"
#include "common/format.h"
#include "common/numbers.h"

namespace velm {

namespace {

constexpr const char* kFormat = "velm shard record 1";

// These letters are the stored form of a step, and nextStep switches on the same four, so a new
// kind needs a letter here and a case there.
char kindLetter(PlanItem::Kind kind) {
  switch (kind) {
    case PlanItem::Unit:
      return 'U';
    case PlanItem::RepetitionStart:
      return 'S';
    case PlanItem::RepetitionEnd:
      return 'E';
    case PlanItem::Failure:
      return 'F';
  }
  return '?';
}

// Makes paths relative to the shard's directory: "out/a.txt" with the prefix "out/" becomes
// "a.txt". The reader puts its own directory in front again, so a shard directory can be moved
// before it is read. Text without the prefix is returned unchanged.
std::string withoutPrefix(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
}

std::string readWholeFile(const std::string& path) {
  std::optional<std::string> text = fileText(path);
  if (!text) throw Error(formatMessage("Cannot open %s: %s", path.c_str(), std::strerror(errno)));
  return *text;
}

// FNV-1a over 64 bits: enough to tell one batch file from another by
// mistake; not a defence against forgery, which merging does not need.
uint64_t contentHash(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  // The bytes are taken as unsigned: a negative char would be sign-extended and flip the upper
  // bits of the hash as well.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// `text` as a whole read as a decimal integer that fits in a long.
bool toLong(const std::string& text, long& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Both tests are needed: from_chars accepts "12x" by stopping at the x, which only the
  // comparison with the end catches. Empty text and values out of range come back as an error.
  return error == std::errc() && stop == end;
}

}  // namespace

std::string shardJob(const std::vector<std::string>& arguments, const Options& options) {
  static const std::vector<std::string> kWithValue = {"--shard", "--rdir", "--seed", "-j",
                                                      "--jobs"};
  static const std::vector<std::string> kAlone = {"--progress", "-q", "--quiet"};
  std::string job;
  if (options.runMode == RunMode::Batch) {
    // The arguments hold only the batch file's path, so the hash is what makes two shards differ
    // when their files have the same path but other content.
    job = formatMessage("batch %016llx\n",
                        static_cast<unsigned long long>(contentHash(readWholeFile(options.input))));
  }
  // Starts at 1 to pass over the program name. For example, "velm --shard 2/4 -x 5" gives
  // "-x\n5\n": the skipped option takes its value with it, and the rest keeps its order, so the
  // same options in another order make another job.
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (std::find(kWithValue.begin(), kWithValue.end(), argument) != kWithValue.end()) {
      ++i;
      continue;
    }
    if (std::find(kAlone.begin(), kAlone.end(), argument) != kAlone.end()) continue;
    job += argument;
    job += '\n';
  }
  return job;
}

// --- Writer ---

ShardRecordWriter::ShardRecordWriter(const std::string& path, const ShardHeader& h) {
  // O_EXCL makes an existing record an error, so the record of an earlier run is never overwritten
  // or mixed with this one.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    throw Error(formatMessage("Cannot create %s: %s", path.c_str(), std::strerror(errno)));
  }
  file_ = OutputFile(fd, path);
  // The reader's constructor expects exactly these tags in this order. Flags go through the long
  // overload and are stored as 0 or 1.
  field("format", kFormat);
  field("index", h.index);
  field("count", h.count);
  field("job", h.job);
  field("seed", static_cast<long>(h.seed));
  field("stem", h.stem);
  field("rt-extension", h.rtExtension);
  field("batch-label", h.batchLabel);
  field("batch", h.batch);
  field("stepping", h.stepping);
  field("extended", h.extended);
  field("activation-files", h.activationFiles);
  field("incorrect-limit", h.incorrectLimit);
  field("stepping-header", h.steppingHeader);
  field("language-block", h.languageBlock);
  field("parameters", h.parametersText);
  field("statistics-file", h.statisticsFile);
  // An empty field that closes the header; the reader's constructor consumes it, which leaves the
  // stream at the first step.
  field("steps", "");
}

// For a unit that ran, writeOutput must be the very next call: the reader looks for "output" only
// directly after the unit's number.
void ShardRecordWriter::writeStep(const PlanItem& step) {
  field("step", std::string(1, kindLetter(step.kind)));
  switch (step.kind) {
    case PlanItem::Unit:
      field("number", step.number);
      break;
    case PlanItem::RepetitionStart:
      field("label", step.label);
      field("reset-before", step.automaticResetBefore);
      break;
    case PlanItem::RepetitionEnd:
      break;
    case PlanItem::Failure:
      field("message", step.message);
      break;
  }
}

void ShardRecordWriter::writeOutput(const UnitOutput& output,
                                    const std::vector<std::string>& createdFiles,
                                    const std::string& directory) {
  std::string prefix = directory + "/";
  field("output", "");
  field("end", static_cast<long>(output.end));
  field("message", output.message);
  field("trailing-wrong", output.trailingWrong);
  field("failed-commands", output.failedCommands);
  field("screen", output.screen);
  field("warnings", output.warnings);
  field("rt", output.rt);
  // The two lists run in parallel: createdFiles[i] is the path made for output.files[i].
  for (size_t i = 0; i < output.files.size(); ++i) {
    const CapturedFile& file = output.files[i];
    field("file", file.continuesOpenFile ? "continues" : "new");
    field("numbered", file.numbered);
    field("base", withoutPrefix(file.base, prefix));
    field("extension", file.extension);
    // A continuation has no file of its own to point to, so its text is stored in the record; for
    // a new file the path is enough.
    if (file.continuesOpenFile) {
      field("text", file.text);
    } else {
      field("path", withoutPrefix(i < createdFiles.size() ? createdFiles[i] : "", prefix));
    }
  }
  // Categories and results are written interleaved as they were recorded, so each label keeps its
  // place among the results when the reader replays them.
  for (const RecordedResults::Call& call : output.results.calls()) {
    if (call.isCategory) {
      field("category", call.label);
    } else {
      field("result", formatMessage("%d %d %d %d %d %d", call.cycles, call.named, call.correct,
                                    call.isWord, call.isHeterophonic, call.outputIsWord));
    }
  }
  for (const UnitCheckpoint& c : output.checkpoints) {
    field("checkpoint", formatMessage("%zu %zu %zu %zu %zu %zu %d %ld", c.screen, c.warnings, c.rt,
                                      c.files, c.lastFileSize, c.results, c.wrong,
                                      c.failedCommands));
  }
  // The files, calls and checkpoints are stored without counts, so this field is what tells the
  // reader that the lists are over.
  field("output-end", "");
}

// Must be the last field written, because the reader decides whether the shard finished from the
// final bytes of the file.
void ShardRecordWriter::finish() { field("finished", ""); }

// The length counts the bytes of the value alone: the tag "label" with the value "a b" becomes
// "label 3\na b\n". Since the reader goes by length, a value may hold newlines or text that looks
// like a field.
void ShardRecordWriter::field(std::string_view tag, std::string_view value) {
  std::string text(tag);
  text += ' ';
  text += std::to_string(value.size());
  text += '\n';
  text += value;
  text += '\n';
  file_.write(text);
}

void ShardRecordWriter::field(std::string_view tag, long value) {
  field(tag, std::to_string(value));
}

// --- Reader ---

ShardRecordReader::ShardRecordReader(const std::string& directory)
    : directory_(directory), path_(directory + "/" + kShardRecordName) {
  in_.open(path_, std::ios::binary);
  if (!in_) {
    throw Error(formatMessage("%s holds no shard record (%s): %s", directory.c_str(),
                              path_.c_str(), std::strerror(errno)));
  }
  // Whether the shard finished shows in the record's last field.
  in_.seekg(0, std::ios::end);
  std::streamoff size = in_.tellg();
  // The 12 bytes that an empty "finished" field takes up. A shorter file, or one whose size cannot
  // be told, leaves finished_ false.
  const std::string kLast = "finished 0\n\n";
  if (size >= static_cast<std::streamoff>(kLast.size())) {
    in_.seekg(size - static_cast<std::streamoff>(kLast.size()));
    std::string tail(kLast.size(), '\0');
    in_.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    finished_ = tail == kLast;
  }
  // A failed read above would leave error bits set and make the seek back to the start fail, so
  // they are cleared first.
  in_.clear();
  in_.seekg(0);

  if (expect("format") != kFormat) malformed("it is not a velm shard record");
  ShardHeader& h = header_;
  h.index = static_cast<int>(number("index"));
  h.count = static_cast<int>(number("count"));
  h.job = expect("job");
  h.seed = static_cast<uint32_t>(number("seed"));
  h.stem = expect("stem");
  h.rtExtension = expect("rt-extension");
  h.batchLabel = expect("batch-label");
  h.batch = number("batch") != 0;
  h.stepping = number("stepping") != 0;
  h.extended = number("extended") != 0;
  h.activationFiles = number("activation-files") != 0;
  h.incorrectLimit = static_cast<int>(number("incorrect-limit"));
  h.steppingHeader = expect("stepping-header");
  h.languageBlock = expect("language-block");
  h.parametersText = expect("parameters");
  h.statisticsFile = expect("statistics-file");
  expect("steps");
}

// Returns false both at "finished" and where the file simply stops between fields, so a caller
// learns from finished() whether the steps are complete.
bool ShardRecordReader::nextStep(RecordedStep& step) {
  // Clears what the previous step left, so that ran and the output do not carry over when the
  // caller reuses the object.
  step = RecordedStep();
  std::string tag, value;
  if (!field(tag, value) || tag == "finished") return false;
  if (tag != "step" || value.size() != 1) malformed("a step was expected, not '" + tag + "'");
  switch (value[0]) {
    case 'U':
      step.kind = PlanItem::Unit;
      step.number = number("number");
      break;
    case 'S':
      step.kind = PlanItem::RepetitionStart;
      step.label = expect("label");
      step.automaticResetBefore = number("reset-before") != 0;
      return true;
    case 'E':
      step.kind = PlanItem::RepetitionEnd;
      return true;
    case 'F':
      step.kind = PlanItem::Failure;
      step.message = expect("message");
      return true;
    default:
      malformed("unknown step '" + value + "'");
  }
  // Only the next field shows whether this unit ran here. A tag other than "output" belongs to the
  // following step and is kept for the next call of field; at the end of the file the unit still
  // counts as a step, with ran false.
  if (!field(tag, value)) return true;
  if (tag != "output") {
    pendingTag_ = tag;
    pendingValue_ = value;
    pending_ = true;
    return true;
  }
  step.ran = true;
  UnitOutput& out = step.output;
  out.end = static_cast<UnitOutput::End>(number("end"));
  out.message = expect("message");
  out.trailingWrong = static_cast<int>(number("trailing-wrong"));
  out.failedCommands = number("failed-commands");
  out.screen = expect("screen");
  out.warnings = expect("warnings");
  out.rt = expect("rt");
  std::string prefix = directory_ + "/";
  while (field(tag, value) && tag != "output-end") {
    if (tag == "file") {
      CapturedFile& file = out.files.emplace_back();
      file.continuesOpenFile = value == "continues";
      file.numbered = number("numbered") != 0;
      file.base = expect("base");
      file.extension = expect("extension");
      file.text = file.continuesOpenFile ? expect("text") : readWholeFile(prefix + expect("path"));
    } else if (tag == "category") {
      RecordedResults::Call call;
      call.isCategory = true;
      call.label = value;
      out.results.keep(call);
    } else if (tag == "result") {
      RecordedResults::Call call;
      // The flags are read into ints because %d stores a whole int.
      int named = 0, correct = 0, isWord = 0, heterophonic = 0, outputIsWord = 0;
      if (std::sscanf(value.c_str(), "%d %d %d %d %d %d", &call.cycles, &named, &correct,
                      &isWord, &heterophonic, &outputIsWord) != 6) {
        malformed("a result is not six numbers");
      }
      call.named = named, call.correct = correct, call.isWord = isWord;
      call.isHeterophonic = heterophonic, call.outputIsWord = outputIsWord;
      out.results.keep(call);
    } else if (tag == "checkpoint") {
      UnitCheckpoint& c = out.checkpoints.emplace_back();
      if (std::sscanf(value.c_str(), "%zu %zu %zu %zu %zu %zu %d %ld", &c.screen, &c.warnings,
                      &c.rt, &c.files, &c.lastFileSize, &c.results, &c.wrong,
                      &c.failedCommands) != 8) {
        malformed("a checkpoint is not eight numbers");
      }
    } else {
      malformed("unknown field '" + tag + "' in a unit's output");
    }
  }
  // At the end of the file field returns false without touching tag, which then still names an
  // earlier field; that is how a cut-off output is told from a complete one.
  if (tag != "output-end") malformed("a unit's output ends early");
  return true;
}

// Hands out the field nextStep put back, if there is one, before reading on. False means that no
// further line exists; a file that stops within a value raises an error instead.
bool ShardRecordReader::field(std::string& tag, std::string& value) {
  if (pending_) {
    pending_ = false;
    tag = std::move(pendingTag_);
    value = std::move(pendingValue_);
    return true;
  }
  std::string line;
  if (!std::getline(in_, line)) return false;
  size_t space = line.rfind(' ');
  long length = 0;
  if (space == std::string::npos || !toLong(line.substr(space + 1), length)) {
    malformed("a field line is not '<tag> <length>'");
  }
  tag = line.substr(0, space);
  if (length < 0) malformed("a field has a negative length");
  value.assign(static_cast<size_t>(length), '\0');
  in_.read(value.data(), length);
  // Taking the closing newline both checks the length and places the stream at the next field
  // line.
  if (in_.gcount() != length || in_.get() != '\n') malformed("the record ends inside a field");
  return true;
}

// Never skips a field: the next one must carry this tag, or the record counts as damaged.
std::string ShardRecordReader::expect(const char* tag) {
  std::string found, value;
  if (!field(found, value)) malformed(formatMessage("it ends before '%s'", tag));
  if (found != tag) malformed(formatMessage("'%s' was expected, not '%s'", tag, found.c_str()));
  return value;
}

long ShardRecordReader::number(const char* tag) {
  std::string value = expect(tag);
  long result = 0;
  if (!toLong(value, result)) malformed(formatMessage("'%s' is not a number", tag));
  return result;
}

void ShardRecordReader::malformed(const std::string& what) const {
  throw Error(formatMessage("Shard record %s is damaged: %s", path_.c_str(), what.c_str()));
}

}  // namespace velm
