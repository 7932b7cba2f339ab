#include "results/statistics_collector.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "common/error.h"
#include "common/format.h"
#include "results/statistics_tables.h"

namespace velm {

namespace {

// Creates the first of base.stats, base-1.stats, base-2.stats ... that does
// not exist yet. The exclusive create makes the choice safe when several runs
// write into one directory at the same moment.
std::FILE* createStatsFile(const std::string& base, std::string& path) {
  for (int number = 0;; ++number) {
    path = number == 0 ? base + ".stats" : base + formatMessage("-%d", number) + ".stats";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      std::FILE* file = ::fdopen(fd, "w");
      if (file == nullptr) ::close(fd);
      return file;
    }
    if (errno != EEXIST) return nullptr;
  }
}

}  // namespace

StatisticsCollector::StatisticsCollector(std::ostream& console) : console_(console) {}

StatisticsCollector::StatisticsCollector() : StatisticsCollector(std::cout) {}

StatisticsCollector::~StatisticsCollector() {
  if (file_ != nullptr) std::fclose(file_);
}

std::string StatisticsCollector::openFile(const std::string& base,
                                          const std::string& languageBlock) {
  std::string path;
  std::FILE* file = createStatsFile(base, path);
  if (file == nullptr) throw Error("Cannot create STATS file " + path);
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
  std::fprintf(file_, "; VELM-SEM %d.%d%s Result Statistics File\n", 1, 2, ".1.3");
  std::fputs(languageBlock.c_str(), file_);
  return path;
}

void StatisticsCollector::addResult(int cycles, bool named, bool correct, bool isWord,
                                    bool isHeterophonic, bool outputIsWord) {
  current_.add(cycles, named, correct);
  overall_.add(cycles, named, correct);
  if (isWord) {
    words_.add(cycles, named, correct);
    (isHeterophonic ? heterophonicWords_ : otherWords_).add(cycles, named, correct);
  } else {
    nonwords_.add(cycles, named, correct);
  }
  (outputIsWord ? pwords_ : pnonwords_).add(cycles, named, correct);

  if (pendingLabels_.size() >= 2) {
    std::string combined;
    for (const std::string& label : pendingLabels_) {
      if (!combined.empty()) combined += ",";
      combined += label;
    }
    pendingLabels_.push_back(combined);
  }
  for (const std::string& label : pendingLabels_) categories_[label].add(cycles, named, correct);
  pendingLabels_.clear();
}

void StatisticsCollector::addCategory(const std::string& label) {
  pendingLabels_.push_back(label);
}

void StatisticsCollector::startStep(const std::string& label) {
  steppingLabel_ = label;
  current_ = heterophonicWords_ = otherWords_ = words_ = nonwords_ = pwords_ = pnonwords_ =
      ResultTally();
  categories_.clear();
  stepped_ = true;
}

void StatisticsCollector::writeSummary(bool extended) { write(summaryText(extended)); }

void StatisticsCollector::writeOverall(bool extended) { write(overallText(extended)); }

std::string StatisticsCollector::summaryText(bool extended) const {
  std::string text = "\n";
  if (!steppingLabel_.empty()) text += steppingLabel_ + "\n";
  text += categoryTable(categories_);
  if (extended) {
    text += classTable(
        {words_, heterophonicWords_, otherWords_, nonwords_, pwords_, pnonwords_});
  }
  return text + correctWrongTable(current_);
}

std::string StatisticsCollector::overallText(bool extended) const {
  if (!stepped_) return summaryText(extended);
  return "\nOverall:\n" + correctWrongTable(overall_);
}

void StatisticsCollector::write(const std::string& text) {
  if (file_ != nullptr) {
    std::fputs(text.c_str(), file_);
    std::fflush(file_);
  }
  console_ << text << std::flush;
}

}  // namespace velm
