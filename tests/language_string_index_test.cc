// StringIndex: numbers in the order of first addition, found again after the
// table has grown many times, for keys that differ in any byte or only in
// length.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "language/string_index.h"

namespace velm {
namespace {

TEST(StringIndex, NumbersKeysInTheOrderFirstAdded) {
  StringIndex index;
  EXPECT_EQ(index.add("cat"), std::make_pair(0, true));
  EXPECT_EQ(index.add("dog"), std::make_pair(1, true));
  EXPECT_EQ(index.add("cat"), std::make_pair(0, false));
  EXPECT_EQ(index.add(""), std::make_pair(2, true));
  EXPECT_EQ(index.add(std::string("a\0b", 3)), std::make_pair(3, true));
  EXPECT_EQ(index.add("a"), std::make_pair(4, true));
  EXPECT_EQ(index.size(), 5);
  EXPECT_EQ(index.key(3), std::string("a\0b", 3));
  EXPECT_EQ(index.find(""), 2);
  EXPECT_EQ(index.find("ca"), -1);
  EXPECT_EQ(index.find("cats"), -1);
}

TEST(StringIndex, AgreesWithAMapThroughGrowth) {
  StringIndex index(3);
  std::unordered_map<std::string, int> numbers;
  std::vector<std::string> keys;
  for (int n = 0; n < 50000; ++n) {
    // Keys of every length up to 20, many repeated, many sharing prefixes.
    std::string key = std::to_string(n * 7919 % 20011) + std::string(n % 9, 'x');
    auto [number, added] = index.add(key);
    auto [entry, inserted] = numbers.try_emplace(key, static_cast<int>(keys.size()));
    if (inserted) keys.push_back(key);
    ASSERT_EQ(added, inserted) << key;
    ASSERT_EQ(number, entry->second) << key;
  }
  ASSERT_EQ(index.size(), static_cast<int>(keys.size()));
  for (int n = 0; n < index.size(); ++n) {
    EXPECT_EQ(index.key(n), keys[n]);
    EXPECT_EQ(index.find(keys[n]), n);
    EXPECT_EQ(index.find(keys[n] + "y"), -1);
  }
}

}  // namespace
}  // namespace velm
