#include "gpc/gpc_route.h"

#include <algorithm>
#include <utility>

#include "common/error.h"
#include "common/format.h"
#include "language/language.h"

namespace velm {

namespace {

// An output rule reads at most kMaxRuleFieldLength phonemes, so once it has
// lengthened the output that often at one position it sees nothing but its
// own output there and would go on for ever. The limit leaves a wide margin.
constexpr int kMaxGrowingApplications = 1000;

float sum(const std::vector<float>& values) {
  float total = 0.0f;
  for (float value : values) total += value;
  return total;
}

// Adds one noise sample to each value, clamps it to [0, 1]; returns the sum.
float addClampedNoise(std::vector<float>& values, float sd, const NoiseSource& noise) {
  float total = 0.0f;
  for (float& value : values) {
    value = std::clamp(value + noise(sd), 0.0f, 1.0f);
    total += value;
  }
  return total;
}

}  // namespace

GPCRoute::GPCRoute(const Language& language, const std::string& directory)
    : GPCRoute(readGPCRuleFile(directory, language)) {}

GPCRoute::GPCRoute(GPCRuleLists rules)
    : GPCRoute(std::make_shared<const GPCRuleLists>(std::move(rules))) {}

GPCRoute::GPCRoute(std::shared_ptr<const GPCRuleLists> rules) : rules_(std::move(rules)) {
  reset();
}

void GPCRoute::reset() {
  complete_ = false;
  input_.clear();
  output_.clear();
  bodyOutput_.clear();
  trace_.clear();
  letterActivations_.clear();
  outputActivations_.clear();
  bodyActivations_.clear();
  consumed_.clear();
  protection_.clear();
  bodyStart_ = -1;
  outputTotal_ = 0.0f;
  bodyTotal_ = 0.0f;
}

void GPCRoute::addLetter(char letter, float activation) {
  input_.push_back(letter);
  letterActivations_.push_back(activation);
}

void GPCRoute::translate() {
  int n = static_cast<int>(input_.size());
  consumed_.assign(n, 0);
  protection_.clear();
  trace_.assign(input_);
  bool bodyApplied = false;
  int i = 0;
  while (i < n) {
    if (!bodyApplied) bodyApplied = applyBodyRule(i);
    if (!applyGPCRule(i)) writeBlankOrMark(i, bodyApplied);
    i = firstUnconsumed();
  }
  outputTotal_ = sum(outputActivations_);
  bodyTotal_ = sum(bodyActivations_);
}

void GPCRoute::applyOutputRules() {
  int trailingBlanks = 0;
  for (auto c = output_.rbegin(); c != output_.rend() && *c == kBlank; ++c) ++trailingBlanks;
  for (const auto& rule : rules_->outputRules) applyOutputRule(*rule, trailingBlanks);
}

void GPCRoute::addNoise(bool includeBody, float sd, const NoiseSource& noise) {
  if (sd == 0.0f) return;
  outputTotal_ = addClampedNoise(outputActivations_, sd, noise);
  if (includeBody) bodyTotal_ = addClampedNoise(bodyActivations_, sd, noise);
}

void GPCRoute::translateString(std::string_view letters) {
  reset();
  for (char letter : letters) addLetter(letter, 0.0f);
  setComplete();
  translate();
  applyOutputRules();
}

// The first body rule matching at `i` writes the body output, which starts
// at the current output length. True when one applied.
bool GPCRoute::applyBodyRule(int i) {
  for (const auto& rule : rules_->bodyRules) {
    if (!rule->matches(input_, i, complete_, &consumed_)) continue;
    bodyStart_ = static_cast<int>(output_.size());
    rule->apply(i, letterActivations_, bodyOutput_, bodyActivations_, protection_, consumed_);
    trace_ += " {";
    trace_ += rule->name();
    trace_ += '}';
    return true;
  }
  return false;
}

// The first rule of lists 0 to 4 that matches at `i` translates its letters.
// True when one applied.
bool GPCRoute::applyGPCRule(int i) {
  for (const auto& list : rules_->gpcRules) {
    for (const auto& rule : list) {
      if (!rule->matches(input_, i, complete_, &consumed_)) continue;
      rule->apply(i, letterActivations_, output_, outputActivations_, protection_, consumed_);
      trace_ += ' ';
      trace_ += rule->name();
      return true;
    }
  }
  return false;
}

// No rule covers letter `i`: a blank becomes a protected blank phoneme (and a
// blank of the body output once a body rule has applied); any other letter
// only leaves its mark in the trace.
void GPCRoute::writeBlankOrMark(int i, bool bodyApplied) {
  char letter = input_[i];
  if (letter == kBlank) {
    output_.push_back(kBlank);
    outputActivations_.push_back(letterActivations_[i]);
    protection_.push_back(1);
    if (bodyApplied) {
      bodyOutput_.push_back(kBlank);
      bodyActivations_.push_back(letterActivations_[i]);
    }
  } else {
    trace_ += ' ';
    trace_ += letter;
    trace_ += "->?";
  }
  consumed_[i] = 1;
}

int GPCRoute::firstUnconsumed() const {
  int n = static_cast<int>(consumed_.size());
  int i = 0;
  while (i < n && consumed_[i] != 0) ++i;
  return i;
}

// Scans the output before its trailing blanks. After an application that
// changed the length, the same position is examined again: the next phoneme
// may have moved into it, or it now holds the rule's first output phoneme.
// A rule that matches the phonemes it has just written, at the same position
// or further on, would lengthen the output for ever; a run of such growing
// applications, each inside the output of the one before, is stopped.
void GPCRoute::applyOutputRule(const OutputRule& rule, int trailingBlanks) {
  int length = static_cast<int>(output_.size()) - trailingBlanks;
  int previous = length;
  int growingApplications = 0;  // the run of growing applications so far
  int runStart = 0;             // where the run began
  int ownOutputEnd = 0;         // one past the phonemes the run's last application wrote
  int p = 0;
  while (p < length) {
    if (protection_[p] == 0 && rule.matches(output_, p, complete_, nullptr)) {
      rule.apply(p, letterActivations_, output_, outputActivations_, protection_, consumed_);
      trace_ += ' ';
      trace_ += rule.name();
      length = static_cast<int>(output_.size()) - trailingBlanks;
      if (length != previous) {
        if (length > previous) {
          if (growingApplications == 0 || p >= ownOutputEnd) {
            growingApplications = 0;
            runStart = p;
          }
          if (++growingApplications >= kMaxGrowingApplications) {
            throw Error(formatMessage(
                "Output rule %s keeps matching its own output at phoneme %d of the rule "
                "pronunciation of '%s' (applied %d times %s)",
                rule.name().c_str(), runStart + 1, input_.c_str(), growingApplications,
                p == runStart ? "there" : "in a row"));
          }
          ownOutputEnd = p + (length - previous) + 1;
        }
        previous = length;
        continue;
      }
    }
    ++p;
  }
}

}  // namespace velm
