/*
 * Builds sparse time series from the activations velm reports and turns them into JSON. addCycle
 * numbers the cycle, then sends the reported values through add, which files them in an ordered
 * map under layer, position and unit. A unit costs nothing in cycles that leave it out: the zeros
 * are filled in only when it is reported again. layers and series just read the result and need a
 * model for names.
 */
#include "velmview/series_collector.h"

#include <string>

#include "language/language.h"
#include "network/model.h"
#include "results/reported_units.h"
#include "velmview/json_number.h"

namespace velmview {

void SeriesCollector::addCycle(const velm::Model& model) {
  // Counted before any add, so cycles are numbered from 1 and a unit reported in the first one
  // gets first = 1.
  ++cycles_;
  const velm::GPCRoute& route = model.gpcRoute();
  velm::forEachReportedLetter(model, minimum_,
                              [&](int p, int j, float a) { add(Letters, p, j, a); });
  velm::forEachReportedOrthographicEntry(model, minimum_,
                                         [&](int i, float a) { add(Orthlex, -1, i, a); });
  velm::forEachReportedSemanticUnit(model, minimum_,
                                    [&](int u, float a) { add(Semantics, -1, u, a); });
  velm::forEachReportedPhonologicalEntry(model, minimum_,
                                         [&](int i, float a) { add(Phonlex, -1, i, a); });
  velm::forEachReportedPhoneme(model, minimum_,
                               [&](int p, int j, float a) { add(Phonemes, p, j, a); });
  velm::forEachReportedGPCOutput(model, minimum_, [&](int i, float a) {
    // The phoneme is part of the key, so a position whose output phoneme changes starts another
    // series. The cast keeps a char code above 127 from turning negative where char is signed.
    add(GPC, i, static_cast<unsigned char>(route.outputPhoneme(i)), a);
  });
  velm::forEachReportedGPCBodyOutput(model, minimum_, [&](int i, float a) {
    add(GPCBody, route.bodyStart() + i, static_cast<unsigned char>(route.bodyPhoneme(i)), a);
  });
}

void SeriesCollector::add(Layer layer, int position, int unit, float activation) {
  auto [entry, isNew] = series_.try_emplace(Key{layer, position, unit});
  Series& series = entry->second;
  if (isNew) series.first = cycles_;
  // The cycles since the last report, which did not report the unit, are 0.
  series.values.resize(static_cast<size_t>(cycles_ - series.first), 0.0f);
  // A unit first reported in cycle 3 and next in cycle 6 holds one value; the resize to 3 adds two
  // zeros and this value becomes the fourth, for cycles 3 to 6. A second report within one cycle
  // would replace the first, since the resize cuts that one off.
  series.values.push_back(activation);
}

nlohmann::json SeriesCollector::layers(const velm::Model& model) const {
  nlohmann::json layers = nlohmann::json::array();
  auto layer = [&](const char* id, const char* title, bool positional) {
    layers.push_back({{"id", id}, {"title", title}, {"positional", positional}});
  };
  layer("letters", "Letters", true);
  layer("orthlex", "Orthographic lexicon", false);
  if (model.semanticLayer() != nullptr) layer("semantics", "Semantics", false);
  layer("phonlex", "Phonological lexicon", false);
  layer("phonemes", "Phonemes", true);
  // Covers GPC and GPCBody alike; series gives both this id.
  layer("gpc", "GPC route", true);
  return layers;
}

nlohmann::json SeriesCollector::series(const velm::Model& model) const {
  const velm::Language& language = model.language();
  nlohmann::json all = nlohmann::json::array();
  for (const auto& [key, series] : series_) {
    auto [layer, position, unit] = key;
    nlohmann::json entry;
    switch (layer) {
      case Letters:
        entry = {{"layer", "letters"}, {"unit", std::string(1, language.letter(unit))}};
        break;
      case Orthlex:
        entry = {{"layer", "orthlex"}, {"unit", model.orthographicLexicon().spelling(unit)}};
        break;
      case Semantics:
        entry = {{"layer", "semantics"}, {"unit", language.semanticUnitName(unit)}};
        break;
      case Phonlex:
        entry = {{"layer", "phonlex"}, {"unit", model.phonologicalLexicon().spelling(unit)}};
        break;
      case Phonemes:
        entry = {{"layer", "phonemes"}, {"unit", std::string(1, language.phoneme(unit))}};
        break;
      case GPC:
      case GPCBody:
        entry = {{"layer", "gpc"}, {"unit", std::string(1, static_cast<char>(unit))}};
        // Present only on body entries, so a reader must take a missing member as false.
        if (layer == GPCBody) entry["body"] = true;
        break;
    }
    entry["position"] = position >= 0 ? nlohmann::json(position) : nlohmann::json(nullptr);
    entry["first"] = series.first;
    nlohmann::json values = nlohmann::json::array();
    for (float value : series.values) values.push_back(jsonNumber(value));
    entry["values"] = std::move(values);
    all.push_back(std::move(entry));
  }
  return all;
}

}  // namespace velmview
