// The Model's construction, parameters, stimulus, reset and semantic target.
#include "network/model.h"

#include <algorithm>
#include <utility>

#include "common/data_line.h"
#include "common/error.h"
#include "common/format.h"
#include "common/text.h"
#include "language/language.h"
#include "network/gaussian_noise.h"

namespace velm {

namespace {

constexpr int kMaxPositions = static_cast<int>(kMaxDataLineLength);

}  // namespace

// A position count of 0 takes the language's default. The steps depend on each other: the sizes
// are settled before the lexicons are loaded with them, the input lists are built from the loaded
// lexicons, and buildState comes last because it reads the phonology's spellings and searches the
// orthography.
Model::Model(Language& language, bool separateHomophones, int letterPositions,
             int phonemePositions)
    : language_(language),
      separateHomophones_(separateHomophones),
      gpcNoise_([this](float sd) { return gaussianNoise(noise_, sd); }) {
  loadDefaultParameters();
  if (letterPositions == 0) letterPositions = language.defaultOrthographicAnalysisUnits();
  if (phonemePositions == 0) phonemePositions = language.defaultPhonemeUnits();
  // The lexicon reader refuses these too, but only after the layers would
  // have been sized by them.
  if (letterPositions < 1 || phonemePositions < 1)
    throw Error(
        "the number of units in the orthographic analysis and phoneme layers must be at least 1");
  // No stimulus or vocabulary word is longer than a data line, so more
  // positions than that would only ask for memory the run cannot use (a
  // mistyped size could otherwise ask for gigabytes).
  if (letterPositions > kMaxPositions || phonemePositions > kMaxPositions)
    throw Error(formatMessage(
        "the number of units in the orthographic analysis and phoneme layers cannot exceed %d",
        kMaxPositions));
  // Writable only while the language fills them; the moves into the Lexicons below turn them into
  // shared, read-only entries.
  std::unique_ptr<LexiconEntries> orthography;
  std::unique_ptr<LexiconEntries> phonology;
  skippedEntries_ = language.loadLexicons(orthography, phonology, separateHomophones,
                                          letterPositions, phonemePositions);
  orthography_ = std::make_unique<Lexicon>(std::move(orthography));
  phonology_ = std::make_unique<Lexicon>(std::move(phonology));
  gpcRoute_ = std::make_unique<GPCRoute>(language, language.directory());
  // Built before the two lexicons' inputs, which take their units per entry from it.
  semanticInputs_.build(language, orthography_->count(), phonology_->count());
  // Entries with different numbers of semantic units receive different
  // semantic inhibition, so they are never in one class.
  orthographicInputs_.build(*orthography_, letterPositions, language.layerLetterCount(), false,
                            *phonology_,
                            semanticInputs_.unitsPerEntry(SemanticInputs::Side::Orthographic));
  phonologicalInputs_.build(*phonology_, phonemePositions, language.phonemeCount(), true,
                            *orthography_,
                            semanticInputs_.unitsPerEntry(SemanticInputs::Side::Phonological));
  buildState(letterPositions, phonemePositions);
}

// A worker copies the parameters and shares the entries and input lists, but gets activations and
// layers of its own. Its noise starts from the prototype's seed, not from where the prototype's
// stream has got to, so two workers made without reseeding draw the same numbers. gpcNoise_ is
// made anew because it captures `this`; a copy would draw from the prototype's stream. The
// prototype's stimulus and semantic target are not taken over.
Model::Model(WorkerOf worker)
    : parameters_(worker.prototype.parameters_),
      language_(worker.prototype.language_),
      orthography_(std::make_unique<Lexicon>(worker.prototype.orthography_->entries())),
      phonology_(std::make_unique<Lexicon>(worker.prototype.phonology_->entries())),
      gpcRoute_(std::make_unique<GPCRoute>(worker.prototype.gpcRoute_->rules())),
      skippedEntries_(worker.prototype.skippedEntries_),
      separateHomophones_(worker.prototype.separateHomophones_),
      noise_(worker.prototype.noiseSeed_),
      noiseSeed_(worker.prototype.noiseSeed_),
      gpcNoise_([this](float sd) { return gaussianNoise(noise_, sd); }) {
  const Model& prototype = worker.prototype;
  orthographicInputs_.shareLists(prototype.orthographicInputs_);
  phonologicalInputs_.shareLists(prototype.phonologicalInputs_);
  semanticInputs_.shareLists(prototype.semanticInputs_);
  buildState(prototype.letters_->positions(), prototype.phonemes_->positions());
}

Model::~Model() = default;

std::unique_ptr<Model> Model::makeWorker() const {
  return std::unique_ptr<Model>(new Model(WorkerOf{*this}));
}

// The entries are compared by pointer, not by content: two Models that each loaded the same
// vocabulary do not share structure, while a Model and its worker do.
bool Model::sharesStructureWith(const Model& other) const {
  return orthography_->entries() == other.orthography_->entries() &&
         phonology_->entries() == other.phonology_->entries() &&
         gpcRoute_->rules() == other.gpcRoute_->rules() &&
         orthographicInputs_.sharesListsWith(other.orthographicInputs_) &&
         phonologicalInputs_.sharesListsWith(other.phonologicalInputs_) &&
         semanticInputs_.sharesListsWith(other.semanticInputs_);
}

// Common end of both constructors; the lexicons must already exist.
void Model::buildState(int letterPositions, int phonemePositions) {
  features_ = std::make_unique<FeatureLayer>(letterPositions, language_.featureCount());
  letters_ = std::make_unique<PositionalLayer>(letterPositions, language_.layerLetterCount());
  phonemes_ = std::make_unique<PositionalLayer>(phonemePositions, language_.phonemeCount());
  // Without semantic units semantics_ stays null, which reset() and setSemanticTarget() test for.
  if (language_.semanticUnitCount() >= 1)
    semantics_ = std::make_unique<SemanticLayer>(language_.semanticUnitCount());
  letterCoverage_.assign(letterPositions + 1, 0.0f);
  phonemeCoverage_.assign(phonemePositions + 1, 0.0f);
  // One sum per letter at each position: 8 positions of 27 letters need 216 places.
  featureSums_.assign(static_cast<size_t>(letterPositions) * language_.layerLetterCount(), 0.0f);

  // Room for every text a cycle writes, so that cycles allocate nothing.
  size_t longestPronunciation = 0;
  for (int q = 0; q < phonology_->count(); ++q)
    longestPronunciation = std::max(longestPronunciation, phonology_->spelling(q).size());
  outputPronunciation_.reserve(phonemePositions);
  match_.target.reserve(std::max<size_t>(longestPronunciation, phonemePositions));
  lookUpStimulusEntry();
}

// The seed is kept beside the generator because makeWorker() starts a worker from it; workers that
// already exist keep their own streams.
void Model::seedNoise(uint32_t seed) {
  noise_.seed(seed);
  noiseSeed_ = seed;
}

// --- Parameters ---

void Model::loadDefaultParameters() {
  for (int n = 0; n < kNumParameters; ++n)
    parameters_[n] = language_.defaultParameterValue(Parameters::name(n));
}

void Model::setParameter(std::string_view name, float value) {
  setParameterValue(Parameters::require(name), value);
}

// The check comes before the write, so a refused value leaves the old one in force.
void Model::setParameterValue(int number, float value) {
  if (Parameters::check(number, value) != ParameterCheck::Valid)
    throw Error("attempt to use illegal parameter value");
  parameters_[number] = value;
}

float Model::parameterValue(std::string_view name) const {
  return parameters_[Parameters::require(name)];
}

// Reads the language rather than parameters_, so values set on this Model do not show here.
float Model::languageDefault(std::string_view name) const {
  return language_.defaultParameterValue(name);
}

// --- Stimulus, reset, semantic target ---

std::string Model::prepareStimulus(std::string_view text) const {
  std::string adapted = language_.adapt(text);
  for (char c : adapted) {
    if (language_.letterIndex(c) < 0)
      throw Error(formatMessage("illegal character '%s' encountered in input '%s'",
                                printableText(std::string_view(&c, 1)).c_str(),
                                printableText(text).c_str()));
  }
  return adapted;
}

// Leaves the activations of the letters, lexicons and phonemes as they are. For a fresh start call
// reset() first, since calling it afterwards would clear this stimulus again.
void Model::setStimulus(std::string_view text) {
  stimulus_ = language_.adapt(text);
  lookUpStimulusEntry();
  // The features are about to change, so sums taken from the previous input must not be reused.
  featureSumsValid_ = false;
  features_->setInput(stimulus_, language_);
  cycleCount_ = 0;
  // The translation runs through the route itself, so its output is read before the route is reset
  // for the cycles to come.
  gpcRoute_->translateString(stimulus_);
  rulePronunciation_ = gpcRoute_->output();
  // The nonword target is the rule pronunciation; make room for it now.
  match_.target.reserve(rulePronunciation_.size());
  gpcStarted_ = false;
  gpcLetterCount_ = 0;
  gpcRoute_->reset();
}

// Parameters and the noise stream are left alone: with noise, repeating a stimulus after reset()
// goes on with new random numbers unless seedNoise() is called too.
void Model::reset() {
  features_->reset();
  letters_->reset();
  orthography_->reset();
  phonology_->reset();
  phonemes_->reset();
  gpcRoute_->reset();
  if (semantics_) semantics_->reset();
  featureSumsValid_ = false;
  stimulus_.clear();
  rulePronunciation_.clear();
  outputPronunciation_.clear();
  match_.target.clear();
  match_.correct = false;
  match_.matching = 0;
  match_.mismatching = 0;
  cycleCount_ = 0;
  gpcStarted_ = false;
  gpcLetterCount_ = 0;
  semanticTarget_ = -1;
  // Needs the stimulus already cleared, or stimulusEntry_ would still point at the old word.
  lookUpStimulusEntry();
}

void Model::setSemanticTarget(int unit) {
  if (!semantics_)
    throw Error("cannot set semantics excitation target, the Semantics layer is not defined");
  // -1 is accepted and means no target; with 10 units the valid range is -1 to 9.
  if (unit < -1 || unit >= semanticUnitCount())
    throw Error(formatMessage("Semantics unit %d does not exist", unit));
  semanticTarget_ = unit;
}

// Keeps the result of a linear search, -1 when the stimulus is no entry; to be repeated after each
// change of stimulus_.
void Model::lookUpStimulusEntry() { stimulusEntry_ = orthography_->find(stimulus_); }

// --- Results ---

bool Model::isNamed() const {
  return meetsNamingCriterion(*phonemes_, p(param::MinReadingPhonology));
}

// Adapts the text as setStimulus() does, so both look for the same form.
bool Model::isWord(std::string_view text) const {
  return orthography_->find(language_.adapt(text)) >= 0;
}

// The index test must come first, as links(-1) would read before the start of the link table. One
// link is not enough: the word needs at least two phonological entries.
bool Model::isHeterophonic() const {
  return stimulusEntry_ >= 0 && orthography_->links(stimulusEntry_).size() > 1;
}

bool Model::outputIsWord() const { return phonology_->find(outputPronunciation_) >= 0; }

}  // namespace velm
