// Which fixed-object kinds of the layout tables have a class of their own yet. The test prints the
// kinds still built as plain objects, per table, so the list can be watched shrinking to the kinds
// that only ever show their picture.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "engine/node.h"
#include "zk/layout.h"
#include "zk/orvi_tool.h"
#include "zk/services.h"
#include "zk/static_node.h"

namespace {

// Kind -> entries of that kind in the table, children included.
std::map<std::string, int> fixedKindsOf(const char* file) {
  std::ifstream in(std::string(LAVIRA_SOURCE_ROOT "/src/app/lavira/") + file);
  std::map<std::string, int> kinds;
  if (!in) return kinds;
  std::vector<std::string> errors;
  const zk::EntryList list = zk::LayoutEntry::listFromJson(zk::Json::parse(in, nullptr, false), &errors, file);
  std::function<void(const zk::EntryList&)> walk = [&](const zk::EntryList& l) {
    for (auto& e : l) {
      if (e->node.rfind("S_", 0) == 0) ++kinds[e->node];
      walk(e->child);
    }
  };
  walk(list);
  return kinds;
}

TEST(KindClasses, TheTablesKindsWithoutAClassAreListedAndBuildAsPlainObjects) {
  zk::resetServices();
  std::set<std::string> inTables;
  for (const char* file : {"Config1.json", "Config2.json"}) {
    const auto kinds = fixedKindsOf(file);
    ASSERT_FALSE(kinds.empty()) << file << " has no fixed objects or cannot be read";
    std::string missing;
    int withClass = 0;
    for (auto& [kind, count] : kinds) {
      inTables.insert(kind);
      if (zk::kinds().has(kind)) {
        ++withClass;
        continue;
      }
      missing += "\n  " + kind + (count > 1 ? " (" + std::to_string(count) + " entries)" : "");
      // Until it has a class, an entry of the kind is a plain object: its picture, no drops.
      auto obj = zk::OrviTool.loadUI(zk::LayoutEntry::make(kind, {{"name", "probe"}}), eng::Node::create().get());
      EXPECT_NE(dynamic_cast<zk::PlainStaticNode*>(obj.get()), nullptr) << kind;
    }
    std::cout << file << ": " << withClass << " of " << kinds.size() << " fixed-object kinds have a class; without one:"
              << (missing.empty() ? " none" : missing) << "\n";
  }

  // Every fixed-object class the house registers is one the tables use: a class registered under a
  // misspelt kind would never be built.
  // Base classes that an entry may name on its own, though no table does, and the counter
  // S_desk1, which the ground floor's layout does not use.
  const std::set<std::string> bases = {"S_baseDrawer", "S_desk1"};
  for (const std::string& kind : zk::kinds().names()) {
    if (kind.rfind("S_", 0) != 0 || bases.count(kind)) continue;
    EXPECT_TRUE(inTables.count(kind)) << kind << " has a class but no table entry";
  }
}

}  // namespace
