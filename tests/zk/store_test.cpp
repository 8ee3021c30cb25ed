/*
 * Checks that the number store keeps its values in a JSON file across runs, and how the data
 * folder is chosen. Tests change numbers, reopen the store on the same temporary folder to imitate
 * a restart, then compare values, files and reported errors. Saving happens on a worker, so a test
 * that looks at the disk without reopening the store calls finishWrites() first. Several tests
 * make writing or reading fail and check that the previous contents survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/engine.h"
#include "zk/datadir.h"
#include "zk/services.h"
#include "zk/store.h"

namespace fs = std::filesystem;
using namespace zk;

namespace {

// A missing file reads as an empty string. Binary mode keeps the bytes as they are for exact
// comparison.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // store is opened.
  std::ofstream(p, std::ios::binary) << text;
}

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
  // Directory order is unspecified; sorting makes the lists comparable.
  std::sort(out.begin(), out.end());
  return out;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::resetServices();
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/lavira-store-XXXXXX";
    dir = mkdtemp(tmpl);
    file = dir / Store::kFileName;
  }
  void TearDown() override {
    zk::resetServices();  // waits for the writes still on the worker
    fs::remove_all(dir);
  }
  // A new app run on the same folder.
  void newRun() { ST.open(dir.string()); }

  fs::path dir, file;
  std::vector<std::string> errors;
};

TEST_F(StoreTest, NumbersSurviveANewRunAndZeroIsANumber) {
  newRun();
  EXPECT_FALSE(ST.getNumber("LAVIRA_CAKE_INDEX"));
  ST.setNumber("LAVIRA_CAKE_INDEX", 0);
  ST.setNumber("LVR_SOUND_STATUS", 2);
  ST.setNumber("ratio", 0.25);
  newRun();
  // getNumber returns an optional, so a stored 0 equals 0.0 while a missing key does not. Code
  // that tests the value for truth instead would confuse the two.
  EXPECT_EQ(ST.getNumber("LAVIRA_CAKE_INDEX"), 0.0);
  EXPECT_EQ(ST.getNumber("LVR_SOUND_STATUS"), 2.0);
  EXPECT_EQ(ST.getNumber("ratio"), 0.25);
  EXPECT_FALSE(ST.getNumber("missing"));
  EXPECT_EQ(nlohmann::json::parse(slurp(file)),
            nlohmann::json::parse(R"({"numbers": {"LAVIRA_CAKE_INDEX": 0, "LVR_SOUND_STATUS": 2, "ratio": 0.25}})"));
  EXPECT_EQ(ST.toJson(), nlohmann::json::parse(R"({"LAVIRA_CAKE_INDEX": 0, "LVR_SOUND_STATUS": 2, "ratio": 0.25})"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoreTest, FolderIsCreatedOnFirstWriteOnly) {
  fs::path nested = dir / "a" / "b";
  ST.open(nested.string());
  EXPECT_FALSE(ST.getNumber("x"));
  EXPECT_FALSE(fs::exists(nested));
  ST.setNumber("x", 4);
  finishWrites();
  EXPECT_TRUE(fs::exists(nested / Store::kFileName));
}

TEST_F(StoreTest, ResetForgetsEverythingOnDisk) {
  newRun();
  ST.setNumber("a", 1);
  ST.reset();
  EXPECT_FALSE(ST.getNumber("a"));
  newRun();
  EXPECT_TRUE(ST.numbers().empty());
}

TEST_F(StoreTest, RefusesNumbersThatAreNotFinite) {
  newRun();
  ST.setNumber("a", 1);
  // A refused number leaves the earlier value alone: "a" stays 1 and is not removed. JSON has no
  // way to write NaN or infinity.
  ST.setNumber("a", std::numeric_limits<double>::quiet_NaN());
  ST.setNumber("b", std::numeric_limits<double>::infinity());
  newRun();
  EXPECT_EQ(ST.getNumber("a"), 1.0);
  EXPECT_FALSE(ST.getNumber("b"));
}

TEST_F(StoreTest, InterruptedWriteLeavesTheOldFileWhole) {
  for (WriteStage stage : {WriteStage::Open, WriteStage::Write, WriteStage::Sync, WriteStage::Rename}) {
    SCOPED_TRACE(writeStageName(stage));
    // Each stage starts from no file, so that what the previous round saved cannot hide a failure.
    fs::remove(file);
    errors.clear();
    newRun();
    ST.setNumber("TOLVEN_FIRSET_ENTER_SCENE11", 1);
    finishWrites();
    const std::string before = slurp(file);

    setWriteFaultHook([stage](WriteStage s, const std::string&) { return s == stage; });
    ST.setNumber("TOLVEN_FIRSET_ENTER_SCENE11", 7);
    ST.setNumber("other", 3);
    // The hook is removed before the writes are waited for, yet both must still fail: the fault
    // applies to writes requested while it was set, even if the worker has not reached them.
    setWriteFaultHook(nullptr);
    finishWrites();

    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(filesIn(dir), std::vector<fs::path>{Store::kFileName});  // no temporary left
    ASSERT_EQ(errors.size(), 1u);  // reported once, not per failed write
    EXPECT_NE(errors[0].find(writeStageName(stage)), std::string::npos) << errors[0];
    // The run goes on with the new numbers, and the next write carries them all.
    EXPECT_EQ(ST.getNumber("TOLVEN_FIRSET_ENTER_SCENE11"), 7.0);
    EXPECT_EQ(unsavedFiles().count(file.string()), 1u) << "the program's exit status reads this";
    ST.setNumber("later", 1);
    finishWrites();
    EXPECT_TRUE(unsavedFiles().empty()) << "made good by the next write";
    newRun();
    EXPECT_EQ(ST.getNumber("TOLVEN_FIRSET_ENTER_SCENE11"), 7.0);
    EXPECT_EQ(ST.getNumber("other"), 3.0);
  }
}

TEST_F(StoreTest, DamagedFileIsSetAsideNeverOverwrittenAndTheStoreStartsEmpty) {
  spit(file, "{\"numbers\": {\"a\": 1,");
  newRun();
  EXPECT_TRUE(ST.numbers().empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("kept aside"), std::string::npos) << errors[0];
  ST.setNumber("b", 2);
  newRun();
  EXPECT_EQ(ST.getNumber("b"), 2.0);

  // A second damaged file in the same second gets a name of its own.
  spit(file, "[1, 2]");
  newRun();
  std::vector<std::string> bad;
  for (auto& f : filesIn(dir))
    if (f.string().starts_with("store.json.bad-")) bad.push_back(slurp(dir / f));
  std::sort(bad.begin(), bad.end());
  EXPECT_EQ(bad, (std::vector<std::string>{"[1, 2]", "{\"numbers\": {\"a\": 1,"}));
  // The damaged file was moved, not copied, and opening alone does not write a new one.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(StoreTest, IllTypedValuesAreDroppedButTheOriginalIsKept) {
  const std::string original = R"({"numbers": {"a": 1, "b": "two", "c": null}})";
  spit(file, original);
  newRun();
  // One bad entry does not cost the others: "a" is loaded, while the string and the null are
  // dropped.
  EXPECT_EQ(ST.getNumber("a"), 1.0);
  EXPECT_FALSE(ST.getNumber("b"));
  ASSERT_EQ(errors.size(), 1u);
  int kept = 0;
  for (auto& f : filesIn(dir))
    if (f.string().starts_with("store.json.bad-")) kept += slurp(dir / f) == original;
  EXPECT_EQ(kept, 1);
  newRun();
  EXPECT_EQ(ST.getNumber("a"), 1.0);
}

TEST_F(StoreTest, UnreadableFileIsNeverWrittenOver) {
  // A folder where the file should be: it can be opened but not read.
  fs::create_directories(file);
  newRun();
  EXPECT_EQ(errors.size(), 1u);
  ST.setNumber("a", 1);
  EXPECT_TRUE(fs::is_directory(file));
  // Saving is given up for this file, but the numbers still work in memory for the rest of the
  // run.
  EXPECT_EQ(ST.getNumber("a"), 1.0);
}

// Sets (or, with null, unsets) an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied before setenv can invalidate it. An empty optional records that the variable was
    // unset, so the destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The order of choice is setDataDir(), the forced variable, XDG_DATA_HOME, then HOME. The forced
// folder is taken as it is, without a subfolder. An empty XDG_DATA_HOME counts as unset, and
// setDataDir("") goes back to the environment.
TEST(DataDir, DefaultFollowsTheUsersDataFolder) {
  struct Case {
    const char* forced;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "/x/data", "/home/k", "/x/data/lavira"},
      {nullptr, "", "/home/k", "/home/k/.local/share/lavira"},
      {nullptr, nullptr, "/home/k", "/home/k/.local/share/lavira"},
      {"/ci/data", "/x/data", "/home/k", "/ci/data"},
  };
  for (const Case& c : cases) {
    EnvVar forced("LAVIRA_DATA_DIR", c.forced), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    setDataDir("");
    EXPECT_EQ(dataDir(), c.expected);
    setDataDir("/given");
    EXPECT_EQ(dataDir(), "/given");
    EXPECT_EQ(dataPath("store.json"), "/given/store.json");
    setDataDir("");
  }
}

}  // namespace
