/*
 * Checks how the shared file service turns a name into bytes: it folds the name, tries the search
 * paths in order and then the bare name, and prefers a mounted pack to a loose file. The fixture
 * builds a small house in a temporary directory, points the service at it and gathers the log
 * lines, so tests can check both what was found and what was reported. The service is global, so
 * the fixture resets it before and after its tests. The tests at the end call static functions and
 * need no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/filesystem.h"
#include "engine/services.h"
#include "engine/temp_tree.h"

using eng::FileSystem;
using eng::files;
using testutil::makeZip;
using testutil::TempTree;

namespace {

// The house's layout: root/ holds src/ and res/; a file beside the root stands for what must
// stay out of reach.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    tree.write("outside.txt", "secret");
    tree.write("house/src/both.txt", "src");
    tree.write("house/res/both.txt", "res");
    tree.write("house/res/only_res.txt", "only res");
    tree.write("house/res/floor1/static/x.png", "x");
    tree.write("house/bare.txt", "bare");
    tree.write("house/res/shadowed.txt", "loose");
    // Setting the root drops mounted packs, so it comes before any mountPack. The search paths are
    // tried in the order they are added here.
    files().setRoot(tree.path("house"));
    files().addSearchPath("src/");
    files().addSearchPath("res/");
    // The sink writes into this fixture, so it must not be called once the fixture is gone;
    // TearDown resets the service while log still exists.
    files().setLogSink([this](std::string_view l) { log.emplace_back(l); });
  }
  void TearDown() override { files().reset(); }

  // Entry names count from the root, not from the pack's own directory: a pack at res/box.bin
  // holds res/shadowed.txt. Writing the file does not mount it.
  void writePack(const std::string& rel, const std::vector<std::pair<std::string, std::string>>& entries) {
    tree.write("house/" + rel, makeZip(entries));
  }

  TempTree tree;
  std::vector<std::string> log;
};

// No directory floor1/dynamic exists in the tree, so that row relies on ".." being folded in the
// text, not followed on disk.
TEST_F(FilesTest, SearchPathsInOrderThenTheBareName) {
  struct Case {
    const char* name;
    const char* found;
    const char* text;
  } cases[] = {
      {"both.txt", "src/both.txt", "src"},
      {"only_res.txt", "res/only_res.txt", "only res"},
      {"bare.txt", "bare.txt", "bare"},
      {"res/both.txt", "res/both.txt", "res"},  // a name that already holds its prefix
      {"floor1//static/x.png", "res/floor1/static/x.png", "x"},
      {"./floor1/./static//x.png", "res/floor1/static/x.png", "x"},
      {"floor1/dynamic/../static/x.png", "res/floor1/static/x.png", "x"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto where = files().resolve(c.name);
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(*where, c.found);
    EXPECT_EQ(files().readText(c.name).value_or("<none>"), c.text);
  }
  EXPECT_FALSE(files().resolve("missing.txt").has_value());
  EXPECT_FALSE(files().read("missing.txt").has_value());
}

TEST_F(FilesTest, PackShadowsLooseFilesButNotAnEarlierSearchPath) {
  writePack("res/box.bin", {{"res/shadowed.txt", "packed"}, {"res/packed_only.txt", "inside"},
                            {"res/both.txt", "packed res"}});
  ASSERT_TRUE(files().mountPack("res/box.bin"));
  EXPECT_EQ(files().readText("shadowed.txt").value_or(""), "packed");
  EXPECT_EQ(files().readText("packed_only.txt").value_or(""), "inside");
  // "src/" comes before "res/": the loose src/both.txt still wins over the packed res/both.txt.
  EXPECT_EQ(files().readText("both.txt").value_or(""), "src");
  // No file matches this name with a prefix put before it, so it is found as it stands, and there
  // the packed entry beats the loose one.
  EXPECT_EQ(files().readText("res/both.txt").value_or(""), "packed res");
  EXPECT_EQ(files().realPath("shadowed.txt"), std::nullopt);  // inside a pack
  EXPECT_EQ(files().realPath("only_res.txt"), tree.path("house/res/only_res.txt"));
}

TEST_F(FilesTest, LaterPackShadowsEarlierAndSetRootDropsPacks) {
  writePack("res/zk.bin", {{"res/shadowed.txt", "first"}});
  writePack("res/game.bin", {{"res/shadowed.txt", "second"}});
  ASSERT_TRUE(files().mountPack("res/zk.bin"));
  ASSERT_TRUE(files().mountPack("res/game.bin"));
  EXPECT_EQ(files().readText("shadowed.txt").value_or(""), "second");

  // Setting the same root again still drops both packs. The search paths survive: the short name
  // finds res/shadowed.txt below without adding them again.
  files().setRoot(tree.path("house"));
  EXPECT_TRUE(files().packs().empty());
  EXPECT_EQ(files().readText("shadowed.txt").value_or(""), "loose");
}

TEST_F(FilesTest, MissingOrBrokenPackIsRefusedWithALogLine) {
  tree.write("house/res/broken.bin", "not a zip at all");
  EXPECT_FALSE(files().mountPack("res/none.bin"));
  EXPECT_FALSE(files().mountPack("res/broken.bin"));
  EXPECT_TRUE(files().packs().empty());
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(files().readText("only_res.txt").value_or(""), "only res");  // loose files still there
}

TEST_F(FilesTest, NamesClimbingOutOfTheRootAreRefused) {
  ASSERT_TRUE(std::filesystem::exists(tree.path("outside.txt")));
  files().setNotFoundNotices(false);  // refusals are logged whatever the notice switch says
  // The first two names lead to a file that exists, as asserted above, so a refusal cannot be
  // mistaken for mere absence. The third folds to ../../outside.txt, one level higher still.
  for (const char* name : {"../outside.txt", "res/../../outside.txt", "floor1/../../../outside.txt", ".."}) {
    SCOPED_TRACE(name);
    log.clear();
    EXPECT_FALSE(files().read(name).has_value());
    EXPECT_FALSE(files().exists(name));
    // One line for both calls together: read reports the refusal and the exists probe adds
    // nothing.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("refused"), std::string::npos);
  }
  EXPECT_EQ(files().readText("res/../res/both.txt").value_or(""), "res");  // stays inside
}

TEST_F(FilesTest, NotFoundNoticesFollowTheSwitch) {
  files().read("nowhere.png");
  files().resolve("nowhere.png");
  // The same missing name is reported twice, so notices are not held back for names already seen.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("nowhere.png"), std::string::npos);

  log.clear();
  files().setNotFoundNotices(false);
  EXPECT_FALSE(files().read("nowhere.png").has_value());
  EXPECT_FALSE(files().readText("nowhere.png").has_value());
  EXPECT_TRUE(log.empty());

  files().setNotFoundNotices(true);
  EXPECT_FALSE(files().exists("nowhere.png"));  // probing is always quiet
  EXPECT_TRUE(log.empty());
}

TEST_F(FilesTest, WithoutASinkNoticesGoToStderr) {
  files().setLogSink(nullptr);
  testing::internal::CaptureStderr();
  files().read("stderr_probe.png");
  files().setNotFoundNotices(false);
  files().read("stderr_silent.png");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("stderr_probe.png"), std::string::npos);
  EXPECT_EQ(err.find("stderr_silent.png"), std::string::npos);
}

TEST_F(FilesTest, AbsoluteNamesReadOperatingSystemFiles) {
  // The file refused as ../outside.txt is readable by its absolute path: the root confines
  // relative names.
  EXPECT_EQ(files().readText(tree.path("outside.txt")).value_or(""), "secret");
  // Not a file of the system: looked up like a relative name.
  EXPECT_EQ(files().readText("/only_res.txt").value_or(""), "only res");
}

TEST_F(FilesTest, ResetAndSeveralInstancesKeepTheirOwnMounts) {
  files().reset();
  files().reset();
  files().setRoot(tree.path("house"));
  files().addSearchPath("res/");
  // With src/ forgotten by the reset, both.txt now comes from res/ and not from src/ as in the
  // other tests.
  EXPECT_EQ(files().readText("both.txt").value_or(""), "res");

  TempTree other;
  other.write("res/both.txt", "other");
  FileSystem local;
  local.setRoot(other.root().string());
  local.addSearchPath("res/");
  EXPECT_EQ(local.readText("both.txt").value_or(""), "other");
  EXPECT_EQ(files().readText("both.txt").value_or(""), "res");
  EXPECT_EQ(local.readText("both.txt").value_or(""), "other");
}

TEST(FileSystemNormalize, CollapsesSlashesDotsAndBackslashes) {
  // A ".." that has nothing left to fold stays in a relative name but vanishes at the top of an
  // absolute one. In a/../../x the first ".." takes away a and the second remains, giving ../x.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"floor1//static/x.png", "floor1/static/x.png"},
      {"./a/./b", "a/b"},
      {"a/b/../c", "a/c"},
      {"a\\b\\c.png", "a/b/c.png"},
      {"floor2/static/tap/", "floor2/static/tap/"},
      {"floor2//static/tap//", "floor2/static/tap/"},
      {"../x", "../x"},
      {"a/../../x", "../x"},
      {"/tmp//photos/1.png", "/tmp/photos/1.png"},
      {"/../x", "/x"},
      {"./", ""},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(FileSystem::normalize(c.in), c.out) << c.in;
}

// Lookups skip normalize for names it says are normal: it must never say so of one that changes.
TEST(FileSystemNormalize, KnowsANameThatIsNormalAlready) {
  for (const char* name : {"floor1/static/x.png", "a", "floor2/static/tap/", "a.b/..c/...", ".hidden/x", ""}) {
    EXPECT_TRUE(FileSystem::isNormal(name)) << name;
    EXPECT_EQ(FileSystem::normalize(name), name);
  }
  // A name that would not change may still get a no, as ../x and /tmp/photos/1.png do: that costs
  // a needless normalize, while a wrong yes would leave a name unfolded.
  for (const char* name : {"floor1//static/x.png", "./a", "a/.", "a/./b", "a/..", "../x", "a\\b", "a//", "/", "//",
                           ".", "..", "x/../y", "/tmp/photos/1.png"})
    EXPECT_FALSE(FileSystem::isNormal(name)) << name;
}

TEST(FileSystemRoots, DefaultRootHoldsRes) {
  EXPECT_FALSE(FileSystem::sourceRoot().empty());
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(FileSystem::defaultRoot()) / "res"));
}

}  // namespace
