// The data column of `vormi sdf`: every item of a record in one JSON object,
// repeated names as arrays in record order, whatever bytes the names hold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "data_items_json.h"

using namespace vormi;
using namespace vormi::cli;

namespace {

struct NameValue {
  std::string Name, Value;
};

TSDDataItems ItemsOf(const std::vector<NameValue>& List) {
  TSDDataItems items;
  for (const NameValue& item : List)
    items.Add(item.Name, "", item.Value);
  return items;
}

std::vector<int32_t> AllOf(const TSDDataItems& Items) {
  std::vector<int32_t> all(static_cast<size_t>(Items.Count()));
  std::iota(all.begin(), all.end(), 0);
  return all;
}

} // namespace

TEST(DataItemsJson, GroupsRepeatedNamesInTheOrderOfTheRecord) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    const char* Label;
    std::vector<NameValue> Items;
    std::vector<int32_t> Which; // empty: every item
    std::string Json;
  } cases[] = {
      {"no items", {}, {}, "{}"},
      {"names in the order of the record",
       {{"ZZ", "1"}, {"AA", "2"}, {"MM", "3"}},
       {},
       R"({"ZZ":"1","AA":"2","MM":"3"})"},
      {"a repeated name is an array where the name first came",
       {{"b", "1"}, {"a", "2"}, {"b", "3"}, {"c", "4"}, {"b", "5"}},
       {},
       R"({"b":["1","3","5"],"a":"2","c":"4"})"},
      {"names differing in case are names of their own",
       {{"id", "1"}, {"ID", "2"}},
       {},
       R"({"id":"1","ID":"2"})"},
      {"only the items asked for",
       {{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}},
       {1, 2},
       R"({"b":"2","a":"3"})"},
      {"an empty name and an empty value", {{"", ""}, {"x", ""}}, {}, R"({"":"","x":""})"},
      {"lines and quotes of values escaped",
       {{"note", "line one\nsays \"hi\"\t\\"}},
       {},
       R"({"note":"line one\nsays \"hi\"\t\\"})"},
      {"names the same once made valid UTF-8 are one name",
       {{"M\xFC", "1"}, {"M\xE9", "2"}},
       {},
       "{\"M" + fffd + "\":[\"1\",\"2\"]}"},
  };
  DataItemsJsonWriter writer; // one writer for every case, as for a file's records
  for (const auto& c : cases) {
    const TSDDataItems items = ItemsOf(c.Items);
    const std::vector<int32_t> which = c.Which.empty() ? AllOf(items) : c.Which;
    std::string out = "row\t";
    writer.Append(out, items, which);
    EXPECT_EQ(out, "row\t" + c.Json) << c.Label;
    EXPECT_TRUE(nlohmann::json::accept(out.substr(4))) << c.Label;
  }
}

TEST(DataItemsJson, ManyItemsKeepEveryValue) {
  // A record of thousands of items, names repeating in a pattern: each name's
  // array holds its values in record order, and nothing is lost.
  std::vector<NameValue> list;
  for (int i = 0; i < 5000; ++i)
    list.push_back({"name" + std::to_string(i % 7 * 13 % 7), std::to_string(i)});
  const TSDDataItems items = ItemsOf(list);
  DataItemsJsonWriter writer;
  std::string out;
  writer.Append(out, items, AllOf(items));
  const auto object = nlohmann::ordered_json::parse(out);
  ASSERT_EQ(object.size(), 7u);
  size_t values = 0;
  for (const auto& [name, array] : object.items()) {
    ASSERT_TRUE(array.is_array()) << name;
    int previous = -1;
    for (const auto& value : array) {
      const int i = std::stoi(value.get<std::string>());
      EXPECT_EQ(list[static_cast<size_t>(i)].Name, name);
      EXPECT_GT(i, previous);
      previous = i;
      ++values;
    }
  }
  EXPECT_EQ(values, list.size());
  EXPECT_EQ(object.begin().key(), list[0].Name); // the first name first
}
