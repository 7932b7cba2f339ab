// SemanticInputs: the per-unit sums of the semantic step, gathered from the
// few active units and entries instead of a pass over every link and unit.
//
// For a unit u: the link sums X(u) and Y(u) over the links into u from units
// at or above threshold, in file order; the lexical term, (0 + a(E(u)) x
// orthographic excitation) + a(Q(u)) x phonological excitation for the
// entries active enough; and those entries' activations for the competition.
// Each sum keeps the order of the straightforward loops and leaves out only
// terms of exactly 0, which a sum starting at +0 does not notice. Units no
// term reaches read +0.
//
// Per cycle: sumLinks, sumOrthographic, sumPhonological, then the caller
// reads every unit's sums once and calls clearSums, which sets back to 0 only
// the sums those calls wrote. Nothing is allocated after build(). The lists
// of links and entries depend only on the language and are only read, so
// other SemanticInputs may share them (shareLists) and run on other threads
// at once; the sums and work lists are each object's own.
#ifndef VELM_NETWORK_SEMANTIC_INPUTS_H_
#define VELM_NETWORK_SEMANTIC_INPUTS_H_

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velm {

class Language;
class Lexicon;

class SemanticInputs {
 public:
  // For the semantic units and links of `language`, whose units' entries
  // lie in lexicons of `orthographicEntries` and `phonologicalEntries`.
  void build(const Language& language, int orthographicEntries, int phonologicalEntries);
  // The lists `other` built, shared, with sums of this object's own, all 0.
  void shareLists(const SemanticInputs& other);
  // The same lists as `other` holds: true after shareLists or on itself.
  bool sharesListsWith(const SemanticInputs& other) const { return lists_ == other.lists_; }

  // X(t) += w x s(f) and Y(t) += s(f), in file order, for every link (f, t,
  // w) with s(f) >= threshold, from the unit activations `s`; `nonZero`
  // lists the units whose s is not 0, ascending.
  void sumLinks(const float* s, std::span<const int> nonZero, float threshold);
  // In unit order, over the units whose orthographic entry has an activation
  // a >= threshold: the lexical term becomes 0 + a x excitation, the
  // competition activation a where a > threshold; returns the sum of those
  // a (SO). Call before sumPhonological.
  float sumOrthographic(const Lexicon& orthography, float threshold, float excitation);
  // Likewise over the units whose phonological entry has a > threshold:
  // a x excitation is added to the lexical term, the competition activation
  // is a; returns the sum of those a (SQ).
  float sumPhonological(const Lexicon& phonology, float threshold, float excitation);

  // Per unit, by index; 0 where no call of this cycle wrote.
  const float* linkExcitation() const { return linkExcitation_.data(); }
  const float* linkActivation() const { return linkActivation_.data(); }
  const float* lexicalTerm() const { return lexicalTerm_.data(); }
  const float* orthographicCompetitor() const { return orthographicCompetitor_.data(); }
  const float* phonologicalCompetitor() const { return phonologicalCompetitor_.data(); }
  // 1 for a unit that some link reaches.
  const uint8_t* reachedByLink() const { return lists_->reachedByLink.data(); }
  const float* imageability() const { return lists_->imageability.data(); }
  // Every sum back to 0, by the lists of the units this cycle wrote.
  void clearSums();

  enum class Side { Orthographic, Phonological };
  // How many units have each entry of the lexicon of `side`, by entry.
  std::vector<int> unitsPerEntry(Side side) const;
  // What the units send the entries of `lexicon`, the lexicon of `side`: for
  // every unit u with an entry e there, in unit order, net(e) -= amount, then
  // net(e) += s(u) x excitation + s(u) x inhibition when s(u) >= threshold
  // (orthographic) or s(u) > threshold (phonological). `s` holds the unit
  // activations, `nonZero` the units not at 0, ascending.
  void sendToEntries(Side side, Lexicon& lexicon, const float* s, std::span<const int> nonZero,
                     float amount, float threshold, float excitation, float inhibition);

  // How many units have an imageability term m x imageabilityScale (for
  // m <= 0) other than +0 or -0.
  size_t imageabilityTermCount(float imageabilityScale);
  // The units, ascending, whose net input may differ from that of a unit at
  // +0 with no sums: those of `nonZero`, `target` (-1 for none), the units
  // whose sums this cycle's calls wrote, and those with an imageability term
  // other than +0 or -0. Call after sumPhonological; valid until the next
  // call.
  std::span<const int> unitsWithInput(std::span<const int> nonZero, int target,
                                      float imageabilityScale);

 private:
  static constexpr int kLinkLanes = 8;
  // Everything build() derives from the language.
  struct Lists {
    int units = 0;
    std::vector<int> orthographicEntry;
    std::vector<int> phonologicalEntry;
    std::vector<float> imageability;
    std::vector<uint8_t> reachedByLink;
    std::vector<int> linkedTargets;  // the units some link reaches, ascending
    // Link targets by source unit, and (source, strength) by target unit in
    // file order.
    std::vector<uint32_t> targetStarts;
    std::vector<int> targets;
    std::vector<uint32_t> sourceStarts;
    std::vector<int> sources;
    std::vector<float> strengths;
    // The same links by target in blocks of kLinkLanes targets, the targets
    // with the most links first: block b has blockSteps[b + 1] -
    // blockSteps[b] steps, and step k of it the k-th links of its targets
    // (lane j of a step is that of target blockTargets[b x kLinkLanes + j]),
    // at blockSources and blockStrengths from kLinkLanes x blockSteps[b] on.
    // A target with fewer links than its block has steps has blockLengths of
    // them; a lane of the last block with no target has 0 links and the
    // spare target `units`.
    std::vector<int> blockTargets;
    std::vector<int> blockLengths;
    std::vector<uint32_t> blockSteps;
    std::vector<int> blockSources;
    std::vector<float> blockStrengths;
    // The units of every orthographic and phonological entry, ascending.
    std::vector<uint32_t> orthographicUnitStarts;
    std::vector<int> orthographicUnits;
    std::vector<uint32_t> phonologicalUnitStarts;
    std::vector<int> phonologicalUnits;
  };

  // The units, ascending, whose entry in `lexicon` is active by `active`,
  // into `buffer`; returns how many.
  template <typename Active>
  int activeUnits(const Lexicon& lexicon, const std::vector<uint32_t>& starts,
                  const std::vector<int>& units, Active active, int* buffer);
  // The links of `lists` by target in blocks of kLinkLanes targets.
  static void buildLinkBlocks(Lists& lists);
  // Every sum and work list of `units` units, all 0.
  void clearAllSums(int units);
  // The units with an imageability term, for `imageabilityScale`.
  const std::vector<int>& imageabilityTermUnits(float imageabilityScale);
  // `u` into unitsWithInput_ unless touched_ marks it there already.
  void noteUnitWithInput(int u, int& count);

  std::shared_ptr<const Lists> lists_;
  // Per-cycle sums and work lists; the link sums have a spare place after
  // the units' for the lanes of the link blocks with no target.
  std::vector<float> linkExcitation_;
  std::vector<float> linkActivation_;
  std::vector<float> lexicalTerm_;
  std::vector<float> orthographicCompetitor_;
  std::vector<float> phonologicalCompetitor_;
  std::vector<uint8_t> touched_;
  // The units whose sums this cycle wrote: by the links (linked_: in
  // linkedUnits_, or every linked target; until clearSums), and by the
  // orthographic and by the phonological entries, each with its count.
  std::vector<int> linkedUnits_;
  std::span<const int> linked_;
  std::vector<int> activeOrthographicUnits_;
  std::vector<int> activePhonologicalUnits_;
  int orthographicCount_ = 0;
  int phonologicalCount_ = 0;
  std::vector<int> unitsWithInput_;
  // The entries with more than one unit, from the lists; and the entries
  // sendToEntries works unit by unit, with their net inputs before.
  std::vector<int> sharedOrthographicEntries_;
  std::vector<int> sharedPhonologicalEntries_;
  std::vector<int> exactEntries_;
  std::vector<float> netsBefore_;
  // The units with an imageability term at the scale of these bits; made
  // again when the scale changes.
  std::vector<int> imageabilityTermUnits_;
  uint32_t imageabilityScaleBits_ = 0;
  bool imageabilityTermUnitsValid_ = false;
};

}  // namespace velm

#endif  // VELM_NETWORK_SEMANTIC_INPUTS_H_
