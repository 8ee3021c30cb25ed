#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "zk/layout.h"
#include "zk/registry.h"
#include "zk/role_node.h"
#include "zk/scene_manager.h"
#include "zk/services.h"
#include "zk/static_node.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::resetServices();
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
  }
  std::vector<std::string> errors;
};

TEST_F(RegistryTest, ASecondRegistrationOfANameIsReportedAndTheFirstIsKept) {
  zk::Registry<std::function<int()>> r("widgets");
  EXPECT_TRUE(r.add("a", [] { return 1; }));
  EXPECT_FALSE(r.add("a", [] { return 2; }));
  ASSERT_NE(r.find("a"), nullptr);
  EXPECT_EQ((*r.find("a"))(), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("widgets"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"a\" is registered twice"), std::string::npos) << errors[0];

  // Nameless or empty registrations are refused too.
  EXPECT_FALSE(r.add("", [] { return 3; }));
  EXPECT_FALSE(r.add("b", nullptr));
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(r.names(), std::vector<std::string>{"a"});

  // A test's stand-in displaces the class for a while, silently, and gives it back.
  auto old = r.replace("a", [] { return 4; });
  ASSERT_TRUE(old);
  EXPECT_EQ((*r.find("a"))(), 4);
  r.replace("a", *old);
  EXPECT_EQ((*r.find("a"))(), 1);
  EXPECT_FALSE(r.replace("c", [] { return 5; }));
  r.remove("c");
  EXPECT_FALSE(r.has("c"));
  EXPECT_EQ(errors.size(), 3u);
}

// The registries the house fills at start-up are of this kind: a kind or a scene registered a
// second time does not change what its name builds.
TEST_F(RegistryTest, KindsAndScenesKeepTheirFirstRegistration) {
  EXPECT_FALSE(zk::kinds().add("R_adult", [](zk::EntryPtr e) { return std::make_shared<zk::PlainStaticNode>(std::move(e)); }));
  const auto* f = zk::kinds().find("R_adult");
  ASSERT_NE(f, nullptr);
  auto built = (*f)(zk::LayoutEntry::make("R_adult", {{"name", "a"}}));
  EXPECT_NE(dynamic_cast<zk::RoleNode*>(built.get()), nullptr);

  zk::scenes().factories().replace("testFirst", [](const nlohmann::json&) { return std::make_shared<zk::Scene>("first"); });
  zk::scenes().add("testFirst", [](const nlohmann::json&) { return std::make_shared<zk::Scene>("second"); });
  auto s = zk::scenes().open("testFirst");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name(), "first");
  EXPECT_EQ(errors.size(), 2u);
  eng::engine().runScene(nullptr);
  zk::scenes().factories().remove("testFirst");
}

}  // namespace
