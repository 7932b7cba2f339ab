/*
 * Adds each result to several tallies at once and prints them as tables to the console and, if
 * open, the file. Category labels wait in pendingLabels_ until the next result, which is filed
 * under them and clears them, so labels must come before their result. A stepping repetition
 * resets the tallies behind the summary, while overall_ runs on for the final table.
 */
#include "results/statistics_collector.h"

#include <iostream>
#include <utility>

#include "common/error.h"
#include "common/format.h"
#include "common/version.h"
#include "results/statistics_tables.h"

namespace velm {

StatisticsCollector::StatisticsCollector(std::ostream& console) : console_(console) {}

StatisticsCollector::StatisticsCollector() : StatisticsCollector(std::cout) {}

void StatisticsCollector::startFile(OutputFile file, RunSeed randomSeed,
                                    const std::string& languageBlock) {
  file_ = std::move(file);
  file_.write("; " + versionName() + " Result Statistics File\n" +
              formatMessage("; Random seed: %s\n", randomSeed.text().c_str()) + languageBlock);
}

void StatisticsCollector::addResult(int cycles, bool named, bool correct, bool isWord,
                                    bool isHeterophonic, bool outputIsWord) {
  current_.add(cycles, named, correct);
  overall_.add(cycles, named, correct);
  // The words tally is thus the sum of heterophonic and other words, and the summary's total is
  // the sum of words and nonwords.
  if (isWord) {
    words_.add(cycles, named, correct);
    (isHeterophonic ? heterophonicWords_ : otherWords_).add(cycles, named, correct);
  } else {
    nonwords_.add(cycles, named, correct);
  }
  (outputIsWord ? pwords_ : pnonwords_).add(cycles, named, correct);

  // Labels "a" and "b" file the result under "a", "b" and "a,b"; a single label needs no
  // combination.
  if (pendingLabels_.size() >= 2) {
    std::string combined;
    for (const std::string& label : pendingLabels_) {
      if (!combined.empty()) combined += ",";
      combined += label;
    }
    // Added only after the loop, since growing the vector while iterating over it would invalidate
    // the loop.
    pendingLabels_.push_back(combined);
  }
  // A label seen for the first time gets a new tally here.
  for (const std::string& label : pendingLabels_) categories_[label].add(cycles, named, correct);
  pendingLabels_.clear();
}

void StatisticsCollector::addCategory(const std::string& label) {
  pendingLabels_.push_back(label);
}

void StatisticsCollector::startStep(const std::string& label) {
  steppingLabel_ = label;
  // overall_ is left out on purpose: after two repetitions of 10 results, current_ holds 10 and
  // overall_ 20.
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
  // Without stepping nothing was ever reset, so the summary already covers the whole run.
  if (!stepped_) return summaryText(extended);
  return "\nOverall:\n" + correctWrongTable(overall_);
}

void StatisticsCollector::write(const std::string& text) {
  console_ << text << std::flush;
  if (file_.isOpen()) file_.write(text);
}

}  // namespace velm
