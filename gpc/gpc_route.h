// GPCRoute: the rule-based route from letters to phonemes. It holds the seven
// rule lists of a language and the working state of one translation: the
// letters offered so far with their activations, the output phonemes with
// their activations and protection bits, the body (rime) output, and a trace
// of the rules applied. The rule lists are only read, so routes may share
// them (the routes of a Model and of its workers do) and run on different
// threads at once; the working state is each route's own.
//
// One translation runs: reset, addLetter for each letter, optionally
// setComplete, translate, applyOutputRules, optionally addNoise, then the
// queries. The buffers are cleared, never freed, so once they have grown a
// translation allocates nothing.
#ifndef VELM_GPC_GPC_ROUTE_H_
#define VELM_GPC_GPC_ROUTE_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gpc/rule_file.h"

namespace velm {

class Language;

// A source of normally distributed samples with mean 0 and the given
// standard deviation.
using NoiseSource = std::function<float(float sd)>;

class GPCRoute {
 public:
  // Reads directory + "/gpcrules" for `language` (which must outlive the
  // route), then resets. Raises the rule file's errors.
  GPCRoute(const Language& language, const std::string& directory);
  // Takes over rule lists already read.
  explicit GPCRoute(GPCRuleLists rules);
  // Shares `rules` (not null) with the routes that hold them already.
  explicit GPCRoute(std::shared_ptr<const GPCRuleLists> rules);

  GPCRoute(const GPCRoute&) = delete;
  GPCRoute& operator=(const GPCRoute&) = delete;

  // Empties the working state; the rules stay.
  void reset();
  void addLetter(char letter, float activation);
  // The input holds the whole letter string, so end-of-word rules may apply.
  void setComplete() { complete_ = true; }

  // Translates the input from left to right: at each untranslated position
  // the first body rule that matches (until one has applied), then the first
  // matching rule of lists 0 to 4. A blank letter writes a protected "+".
  void translate();
  // Applies each output rule, in file order, wherever it matches the output
  // phonemes before their trailing blanks. Raises an error naming the rule
  // when one rule keeps matching the phonemes it has just written.
  void applyOutputRules();
  // With `sd` not 0, adds one `noise(sd)` sample to each output activation
  // (and each body activation when `includeBody`), clamps to [0, 1] and
  // recomputes the totals. With `sd` 0 nothing changes.
  void addNoise(bool includeBody, float sd, const NoiseSource& noise);
  // reset; addLetter for each character with activation 0; setComplete;
  // translate; applyOutputRules. The output is then the rule pronunciation.
  void translateString(std::string_view letters);

  // --- Queries ---
  bool complete() const { return complete_; }
  const std::string& input() const { return input_; }
  int outputLength() const { return static_cast<int>(output_.size()); }
  char outputPhoneme(int i) const { return output_[i]; }
  float outputActivation(int i) const { return outputActivations_[i]; }
  bool outputProtected(int i) const { return protection_[i] != 0; }
  const std::string& output() const { return output_; }
  int bodyOutputLength() const { return static_cast<int>(bodyOutput_.size()); }
  char bodyPhoneme(int i) const { return bodyOutput_[i]; }
  float bodyActivation(int i) const { return bodyActivations_[i]; }
  const std::string& bodyOutput() const { return bodyOutput_; }
  // Output length when the body rule applied; -1 when none did.
  int bodyStart() const { return bodyStart_; }
  float outputTotal() const { return outputTotal_; }
  float bodyTotal() const { return bodyTotal_; }
  // The input, then " {name}" for the body rule, " name" for each GPC rule,
  // " c->?" for each letter no rule covers, and " name" for each output
  // rule applied, in the order applied.
  const std::string& trace() const { return trace_; }

  int ruleCount(GPCRuleList list) const {
    return static_cast<int>(rules_->gpcRules[list].size());
  }
  int bodyRuleCount() const { return static_cast<int>(rules_->bodyRules.size()); }
  int outputRuleCount() const { return static_cast<int>(rules_->outputRules.size()); }
  // The rule lists, for another route that shares them.
  const std::shared_ptr<const GPCRuleLists>& rules() const { return rules_; }

 private:
  bool applyBodyRule(int i);
  bool applyGPCRule(int i);
  void writeBlankOrMark(int i, bool bodyApplied);
  int firstUnconsumed() const;
  void applyOutputRule(const OutputRule& rule, int trailingBlanks);

  bool complete_ = false;
  std::string input_;
  std::string output_;
  std::string bodyOutput_;
  std::vector<float> letterActivations_;
  std::vector<float> outputActivations_;
  std::vector<float> bodyActivations_;
  int bodyStart_ = -1;
  float outputTotal_ = 0.0f;
  float bodyTotal_ = 0.0f;
  std::shared_ptr<const GPCRuleLists> rules_;
  RuleBits consumed_;
  RuleBits protection_;
  std::string trace_;
};

}  // namespace velm

#endif  // VELM_GPC_GPC_ROUTE_H_
