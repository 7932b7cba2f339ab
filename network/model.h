// Model: the whole network for one language (visual features, letters, the
// orthographic and phonological lexicons, the GPC route, phonemes and, when
// the language has semantic units, the semantic layer), with the parameter
// values and the current stimulus and its result.
//
// The Language must outlive the Model. Construction reads the vocabulary,
// semantics and gpcrules files of the language and raises velm::Error on the
// first fault; nothing of a partly built Model survives.
//
// One stimulus is setStimulus followed by runCycle until isNamed holds or a
// cycle limit is reached (runStimulus does this). Activations carry over from
// one stimulus to the next until reset. Every layer is readable for the result
// writers; only the operations below change the network.
//
// Everything the Model builds from the language (the lexicon entries with
// their codes, frequencies and links, the GPC rules, the lists the cycle
// walks over them) is held read-only and shared with the workers made by
// makeWorker; each Model keeps only its parameters, its activation state and
// its noise stream. So a Model and its workers may each run on a thread of
// its own at the same time.
#ifndef VELM_NETWORK_MODEL_H_
#define VELM_NETWORK_MODEL_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gpc/gpc_route.h"
#include "network/feature_layer.h"
#include "network/lexical_inputs.h"
#include "network/lexicon.h"
#include "network/naming.h"
#include "network/positional_layer.h"
#include "network/random_stream.h"
#include "network/semantic_inputs.h"
#include "network/semantic_layer.h"
#include "parameters/parameters.h"

namespace velm {

class Language;

class Model {
 public:
  // Builds the network for `language`. A position count of 0 means the
  // language's default number of letter (phoneme) positions.
  // `separateHomophones` gives one phonological entry per spelling and
  // pronunciation instead of one per pronunciation. Parameters start at the
  // language's defaults.
  // `language` receives its semantic units and links while the lexicons are
  // loaded; afterwards the Model only reads it.
  Model(Language& language, bool separateHomophones, int letterPositions,
        int phonemePositions);
  ~Model();

  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // --- Parameters ---
  // Sets every parameter to the language's default.
  void loadDefaultParameters();
  // Raises "%s: no such parameter" for an unknown name and "attempt to use
  // illegal parameter value" for a value the parameter refuses; the stored
  // value is then unchanged. Takes effect from the next cycle.
  void setParameter(std::string_view name, float value);
  void setParameterValue(int number, float value);
  // Every parameter value as `values` holds it, unchecked: the values of
  // another Model of the same language.
  void setParameters(const Parameters& values) { parameters_ = values; }
  // Raises "%s: no such parameter" for an unknown name.
  float parameterValue(std::string_view name) const;
  float parameterValue(int number) const { return parameters_[number]; }
  float languageDefault(std::string_view name) const;
  const Parameters& parameters() const { return parameters_; }

  // --- Stimulus, reset, semantic target ---
  // `text` after the language's input adaptation. Raises "illegal character
  // '%c' encountered in input '%s'" (with `text` as given) when a character
  // of the adapted text is no letter of the language. Changes nothing.
  std::string prepareStimulus(std::string_view text) const;
  // Presents the adapted `text`: sets the visual features, computes the rule
  // pronunciation, restarts the cycle count and the GPC route. Activations,
  // the output and the semantic target stay as they are. Raises the illegal
  // character error (the stimulus text and part of the features may then
  // already be replaced).
  void setStimulus(std::string_view text);
  // Returns every layer to its initial state, empties the stimulus and the
  // result and clears the semantic target. Parameters stay.
  void reset();
  // -1 clears the target. Raises "cannot set semantics excitation target,
  // the Semantics layer is not defined" without a semantic layer and
  // "Semantics unit %d does not exist" for an index outside -1 to
  // semanticUnitCount() - 1.
  void setSemanticTarget(int unit);

  // --- Noise ---
  // Restarts the Model's own random stream, from which every noise sample and
  // GPC probability draw of its cycles comes: it then gives the numbers
  // `random()` gives after `srandom(seed)`. A new Model's stream is seeded
  // with 1. Models never share a stream, so Models on different threads draw
  // independently.
  void seedNoise(uint32_t seed);

  // --- Workers ---
  // A new Model at rest (as after reset()) for another thread: this Model's
  // current parameter values, positions and homophone mode, with activations,
  // sums, GPC working state, semantic target and noise stream of its own.
  // The noise stream starts from the seed this Model's stream last started
  // from (its last seedNoise, or 1), so that a worker seeded alike draws
  // alike. The structure built from the language is shared, never copied;
  // it lives as long as any Model holding it, so this Model may be destroyed
  // before its workers. The Language must outlive them all. Reads this Model:
  // do not change its parameters meanwhile.
  std::unique_ptr<Model> makeWorker() const;
  // True when `other` reads the same structure built from the language as
  // this Model: its prototype, a worker of it, or a worker of one of those.
  bool sharesStructureWith(const Model& other) const;

  // --- Cycles ---
  // One processing cycle: all net inputs from the previous activations, then
  // all updates, then the output pronunciation and the target comparison.
  // Allocates no memory once the first stimulus has run.
  void runCycle();
  // One cycle of pure decay of every layer; restarts the GPC route's working
  // state. Nothing else changes.
  void runDecayCycle();

  // --- Results ---
  // Every phoneme position up to and including one where the blank wins has
  // a winner at or above MinReadingPhonology.
  bool isNamed() const;
  // `text`, adapted, is an orthographic lexicon entry.
  bool isWord(std::string_view text) const;
  // The stimulus is an orthographic entry linked to more than one
  // phonological entry.
  bool isHeterophonic() const;
  // The output pronunciation is a phonological lexicon entry.
  bool outputIsWord() const;

  const std::string& stimulus() const { return stimulus_; }
  const std::string& rulePronunciation() const { return rulePronunciation_; }
  const std::string& outputPronunciation() const { return outputPronunciation_; }
  const std::string& targetPronunciation() const { return match_.target; }
  int cycleCount() const { return cycleCount_; }
  bool isCorrect() const { return match_.correct; }
  // Phonemes of the output equal to the target's; -1 for a word whose
  // orthographic entry has no pronunciation.
  int matchCount() const { return match_.matching; }
  int mismatchCount() const { return match_.mismatching; }
  int semanticTarget() const { return semanticTarget_; }
  bool gpcStarted() const { return gpcStarted_; }
  int gpcLetterCount() const { return gpcLetterCount_; }
  unsigned skippedEntries() const { return skippedEntries_; }
  bool separateHomophones() const { return separateHomophones_; }
  const Language& language() const { return language_; }

  // --- Layers ---
  const FeatureLayer& featureLayer() const { return *features_; }
  const PositionalLayer& letterLayer() const { return *letters_; }
  const Lexicon& orthographicLexicon() const { return *orthography_; }
  const Lexicon& phonologicalLexicon() const { return *phonology_; }
  const GPCRoute& gpcRoute() const { return *gpcRoute_; }
  const PositionalLayer& phonemeLayer() const { return *phonemes_; }
  // Null when the language has no semantic units.
  const SemanticLayer* semanticLayer() const { return semantics_.get(); }
  int semanticUnitCount() const { return semantics_ ? semantics_->units() : 0; }

 private:
  // The term-by-term transcription of the cycle works on this private state
  // directly, to check the optimised steps below.
  friend void runReferenceCycle(Model& model);

  // A worker of `prototype` (makeWorker).
  struct WorkerOf {
    const Model& prototype;
  };
  explicit Model(WorkerOf worker);
  // The layers and per-cycle tables of the given sizes, at rest; the room
  // for the texts a cycle writes. Both constructors end with this.
  void buildState(int letterPositions, int phonemePositions);

  float p(param::Number number) const { return parameters_[number]; }
  // An integer parameter (a cycle number) as an int.
  int integerParameter(param::Number number) const;

  // Steps of runCycle, in the order it runs them.
  void testGPCOnset();
  void computeLetterNetInputs();
  void computeOrthographicNetInputs();
  void computePhonologicalNetInputs();
  void stepGPCRoute();
  void computePhonemeNetInputs();
  void addGPCContribution();
  void semanticStep(bool externalOn);
  void addSemanticInputToLexicons(float orthographicInhibitionAmount,
                                  float phonologicalInhibitionAmount);
  void updateActivations();
  void buildOutputPronunciation();
  void compareWithTarget();

  void refreshFeatureSums();
  void lookUpStimulusEntry();

  Parameters parameters_;
  const Language& language_;
  std::unique_ptr<FeatureLayer> features_;
  std::unique_ptr<PositionalLayer> letters_;
  std::unique_ptr<Lexicon> orthography_;
  std::unique_ptr<Lexicon> phonology_;
  std::unique_ptr<GPCRoute> gpcRoute_;
  std::unique_ptr<PositionalLayer> phonemes_;
  std::unique_ptr<SemanticLayer> semantics_;

  std::string stimulus_;
  std::string rulePronunciation_;
  std::string outputPronunciation_;
  int cycleCount_ = 0;
  bool gpcStarted_ = false;
  int gpcLetterCount_ = 0;
  unsigned skippedEntries_ = 0;
  bool separateHomophones_;
  TargetMatch match_;  // target pronunciation, correct, matching, mismatching
  int semanticTarget_ = -1;

  // The orthographic entry of the stimulus, or -1: looked up once per
  // stimulus instead of once per cycle.
  int stimulusEntry_ = -1;
  // Every noise sample and probability draw of the cycles, in cycle order,
  // and the seed it last started from.
  RandomStream noise_;
  uint32_t noiseSeed_ = 1;
  // The noise the GPC route adds to its output activations, from noise_.
  NoiseSource gpcNoise_;
  // The matched and linked sums of the entries of each lexicon.
  LexicalInputs orthographicInputs_;
  LexicalInputs phonologicalInputs_;
  // The letter and phoneme layers' position sums added up to each span, per
  // cycle.
  std::vector<float> letterCoverage_;
  std::vector<float> phonemeCoverage_;
  // The feature term of every letter's net input for the current stimulus
  // and feature parameters; recomputed when either changes.
  std::vector<float> featureSums_;
  bool featureSumsValid_ = false;
  uint32_t featureSumsExcitation_ = 0;
  uint32_t featureSumsInhibition_ = 0;
  // The semantic step's sums over links and lexical entries.
  SemanticInputs semanticInputs_;
};

}  // namespace velm

#endif  // VELM_NETWORK_MODEL_H_
