// EntryClasses against the definition of a class: two entries share one
// exactly when they have the same span, the same group and, at every
// position they cover, the same active unit or none. Random lexicons, with
// few and with many active units (keys by table, by hash, and too many
// combinations for 64 bits, where every entry is a class of its own), and
// active units that grow (classes split), shrink (classified anew) and
// vanish (the classes of no active unit).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "network/entry_classes.h"

namespace velm {
namespace {

struct Lexicon {
  int positions;
  int units;
  std::vector<int> spans;
  std::vector<int> groups;
  std::vector<float> frequencies;
  std::vector<int> columns;  // p * entries + i
  std::vector<uint32_t> cellEntryStarts;
  std::vector<int> cellEntries;
  std::vector<uint32_t> activeStarts;
  std::vector<int> active;

  int entries() const { return static_cast<int>(spans.size()); }
  int code(int p, int i) const { return columns[static_cast<size_t>(p) * entries() + i]; }
  bool isActive(int p, int u) const {
    for (uint32_t k = activeStarts[p]; k < activeStarts[p + 1]; ++k) {
      if (active[k] == u) return true;
    }
    return false;
  }
  // What decides the class: span, group, and the active unit (or -1) at
  // every position.
  std::vector<int> signature(int i) const {
    std::vector<int> s{spans[i], groups.empty() ? 0 : groups[i]};
    for (int p = 0; p < positions; ++p) s.push_back(isActive(p, code(p, i)) ? code(p, i) : -1);
    return s;
  }
};

void setActive(Lexicon& l, const std::vector<std::set<int>>& active) {
  l.active.clear();
  l.activeStarts.assign(1, 0);
  for (const std::set<int>& units : active) {
    l.active.insert(l.active.end(), units.begin(), units.end());
    l.activeStarts.push_back(static_cast<uint32_t>(l.active.size()));
  }
}

// The active units of `l` by position.
std::vector<std::set<int>> activeSets(const Lexicon& l) {
  std::vector<std::set<int>> sets(l.positions);
  for (int p = 0; p < l.positions; ++p)
    sets[p].insert(l.active.begin() + l.activeStarts[p], l.active.begin() + l.activeStarts[p + 1]);
  return sets;
}

Lexicon randomLexicon(int entries, int positions, int units, int activePerPosition,
                      bool withGroups, uint32_t seed) {
  std::mt19937 random(seed);
  Lexicon l{positions, units, {}, {}, {}, {}, {}, {}, {}, {}};
  for (int i = 0; i < entries; ++i) {
    l.spans.push_back(static_cast<int>(random() % (positions + 1)));
    if (withGroups) l.groups.push_back(static_cast<int>(random() % 3));
    l.frequencies.push_back(static_cast<float>(random() % 1000) / 100.0f - 5.0f);
  }
  l.columns.assign(static_cast<size_t>(positions) * entries, -1);
  for (int p = 0; p < positions; ++p) {
    for (int i = 0; i < entries; ++i) {
      // Few distinct units, so that classes have several members.
      if (p < l.spans[i]) l.columns[static_cast<size_t>(p) * entries + i] = random() % units;
    }
  }
  l.cellEntryStarts.assign(static_cast<size_t>(positions) * units + 1, 0);
  for (int cell = 0; cell < positions * units; ++cell) {
    for (int i = 0; i < entries; ++i) {
      if (l.code(cell / units, i) == cell % units) l.cellEntries.push_back(i);
    }
    l.cellEntryStarts[cell + 1] = static_cast<uint32_t>(l.cellEntries.size());
  }
  std::vector<std::set<int>> active(positions);
  for (int p = 0; p < positions; ++p) {
    while (static_cast<int>(active[p].size()) < activePerPosition)
      active[p].insert(static_cast<int>(random() % units));
  }
  setActive(l, active);
  return l;
}

// Every property of the classes, against the signatures; with
// `onePerEntry`, every entry is a class of its own; with `mayRepeat`, two
// classes may have one combination (one class per entry may have been
// needed).
void expectClassesOf(const Lexicon& l, const EntryClasses& classes, bool onePerEntry,
                     bool mayRepeat) {
  if (onePerEntry) {
    EXPECT_EQ(classes.count(), l.entries());
  }
  std::map<std::vector<int>, int> classOfSignature;
  std::vector<int> seen(l.entries(), 0);
  for (int c = 0; c < classes.count(); ++c) {
    const auto members = classes.members(c);
    EXPECT_EQ(static_cast<size_t>(classes.size(c)), members.size());
    if (members.empty()) continue;
    const std::vector<int> signature = l.signature(members[0]);
    if (!onePerEntry && !mayRepeat) {
      ASSERT_EQ(classOfSignature.count(signature), 0u) << "two classes for one combination";
    }
    classOfSignature[signature] = c;
    float lowest = members.empty() ? 0.0f : l.frequencies[members[0]];
    float highest = lowest;
    for (size_t k = 0; k < members.size(); ++k) {
      const int i = members[k];
      if (k > 0) {
        EXPECT_LT(members[k - 1], i) << "members not ascending";
      }
      EXPECT_EQ(classes.classOf()[i], c);
      EXPECT_EQ(l.signature(i), signature) << "entry " << i << " in class " << c;
      ++seen[i];
      lowest = std::fmin(lowest, l.frequencies[i]);
      highest = std::fmax(highest, l.frequencies[i]);
    }
    EXPECT_EQ(classes.span(c), l.spans[members[0]]);
    EXPECT_EQ(classes.group(c), l.groups.empty() ? 0 : l.groups[members[0]]);
    EXPECT_LE(classes.lowestFrequency(c), lowest);
    EXPECT_GE(classes.highestFrequency(c), highest);
    std::vector<int> cells;
    for (int p = 0; p < l.positions; ++p) {
      if (signature[2 + p] >= 0) cells.push_back(p * l.units + signature[2 + p]);
    }
    EXPECT_EQ(std::vector<int>(classes.cells(c).begin(), classes.cells(c).end()), cells);
  }
  for (int i = 0; i < l.entries(); ++i) EXPECT_EQ(seen[i], 1) << "entry " << i;
}

struct Case {
  const char* name;
  int entries;
  int positions;
  int units;
  int activePerPosition;
  bool withGroups;
  bool onePerEntry;
};

TEST(EntryClasses, ClassesAreTheDistinctCombinations) {
  const Case cases[] = {
      {"none active", 300, 6, 5, 0, true, false},
      {"one per position", 500, 8, 4, 1, true, false},
      {"a table lookup per position", 500, 8, 9, 6, false, false},
      {"keys beyond the table, by hash", 3000, 10, 7, 5, true, false},
      {"beyond 64 bits, a class per entry", 200, 24, 20, 12, true, true},
      {"no groups given", 400, 5, 3, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lexicon l = randomLexicon(c.entries, c.positions, c.units, c.activePerPosition,
                              c.withGroups, 17 + c.entries);
    EntryClasses classes;
    classes.build(l.positions, l.units, l.spans, l.groups, l.frequencies, l.columns.data(),
                  l.cellEntryStarts.data(), l.cellEntries.data());
    const std::vector<std::set<int>> first = activeSets(l);
    std::vector<std::set<int>> grown = first;
    for (int p = 0; p < l.positions; p += 2) grown[p].insert((p * 7) % l.units);
    std::vector<std::set<int>> shrunk = grown;
    for (int p = 1; p < l.positions; p += 3) shrunk[p].clear();
    const std::vector<std::set<int>> none(l.positions);
    using Sets = std::vector<std::set<int>>;
    const std::vector<const Sets*> sequence{&none, &first, &grown, &grown, &shrunk, &none, &first};
    for (const Sets* sets : sequence) {
      setActive(l, *sets);
      classes.classify(l.activeStarts, l.active);
      expectClassesOf(l, classes, c.onePerEntry && (sets == &first || sets == &grown),
                      c.onePerEntry);
    }
  }
}

TEST(EntryClasses, AMemberWithNaNFrequencyMakesTheRangeNaN) {
  Lexicon l = randomLexicon(50, 3, 2, 0, false, 5);
  for (int& span : l.spans) span = 3;
  l.frequencies[20] = NAN;
  EntryClasses classes;
  classes.build(l.positions, l.units, l.spans, l.groups, l.frequencies, l.columns.data(),
                l.cellEntryStarts.data(), l.cellEntries.data());
  ASSERT_EQ(classes.count(), 1);
  EXPECT_TRUE(std::isnan(classes.lowestFrequency(0)));
  EXPECT_TRUE(std::isnan(classes.highestFrequency(0)));
  EXPECT_TRUE(std::isnan(classes.lowestFrequency()));
  EXPECT_EQ(classes.members(0).size(), 50u);
}

}  // namespace
}  // namespace velm
