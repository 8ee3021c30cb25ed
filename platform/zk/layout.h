// Layout entries ({node, params, child}) and the running lists of the floors.
// Entries are shared: a built object's _myInfo is the very entry in its list, so writing its
// params writes the running list. Every entry sits in exactly one list at a time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace zk {

using Json = nlohmann::json;

// Typed access to an entry's parameter table. Points are stored as [x, y]; pairs such as
// the wardrobe's status {2, 1} as lists. A missing or ill-typed value gives the default.
class Params {
 public:
  Params() : j_(Json::object()), version_(nextVersion()) {}
  explicit Params(Json j) : j_(j.is_object() ? std::move(j) : Json::object()), version_(nextVersion()) {}
  Params(const Params& other) : j_(other.j_), version_(nextVersion()) {}
  Params(Params&& other) noexcept : j_(std::move(other.j_)), version_(nextVersion()) { other.version_ = nextVersion(); }
  Params& operator=(const Params& other) {
    j_ = other.j_;
    version_ = nextVersion();
    return *this;
  }
  Params& operator=(Params&& other) noexcept {
    j_ = std::move(other.j_);
    version_ = nextVersion();
    other.version_ = nextVersion();
    return *this;
  }

  // Keys are looked up as they are (the table's map compares with a view, no copy made).
  bool has(std::string_view key) const {
    auto it = j_.find(key);
    return it != j_.end() && !it->is_null();
  }
  double number(std::string_view key, double def = 0) const;
  int integer(std::string_view key, int def = 0) const;
  std::string text(std::string_view key, const std::string& def = "") const;
  bool flag(std::string_view key, bool def = false) const;
  eng::Vec2 point(std::string_view key, eng::Vec2 def = {}) const;
  std::optional<eng::Vec2> optPoint(std::string_view key) const;
  std::optional<double> optNumber(std::string_view key) const;
  std::vector<double> numbers(std::string_view key) const;  // a list of numbers, or empty
  // The getters' readings of a value already found (for one walk over the whole table).
  static std::optional<double> asNumber(const Json& v);
  static std::optional<int> asInteger(const Json& v);
  static std::optional<bool> asFlag(const Json& v);
  static std::optional<eng::Vec2> asPoint(const Json& v);

  // Writing a value the table holds already (same types, same bits) changes nothing.
  void set(const std::string& key, Json value);
  void setPoint(const std::string& key, eng::Vec2 p) { set(key, Json::array({p.x, p.y})); }
  void erase(const std::string& key) {
    if (j_.erase(key)) version_ = nextVersion();
  }
  const Json& at(std::string_view key) const;  // null when missing
  Json& raw() {
    version_ = nextVersion();  // may be written through
    return j_;
  }
  const Json& raw() const { return j_; }
  // Changes with every change of the table (never back to an earlier value), so that what was
  // made from it (the saved text) can be kept while it stays.
  uint64_t version() const { return version_; }

 private:
  static uint64_t nextVersion();
  Json j_;
  uint64_t version_;
};

struct LayoutEntry;
using EntryPtr = std::shared_ptr<LayoutEntry>;
using EntryList = std::vector<EntryPtr>;

struct LayoutEntry {
  std::string node;  // kind: "S_..." fixed object, "D_..." item, or a character kind
  Params params;
  EntryList child;

  static EntryPtr make(std::string node, Json params = Json::object(), EntryList child = {});
  // Parses one entry. Problems (not an object, no kind, a child list that is not a list, bad
  // children) are appended to *errors; a bad entry gives null, bad children are skipped.
  static EntryPtr fromJson(const Json& j, std::vector<std::string>* errors, const std::string& where = "");
  static EntryList listFromJson(const Json& j, std::vector<std::string>* errors, const std::string& where = "");
  Json toJson() const;
  static Json listToJson(const EntryList& list);
  EntryPtr deepCopy() const;

  // Its node and params as the saved house writes them, while params.version() and node are
  // those they were made from (runningListsText, on the main thread).
  mutable std::string savedText;
  mutable std::string savedNode;
  mutable uint64_t savedVersion = 0;

  // The holders' reading of its mark (zk/holders.h), while params.version() is markVersion:
  // every build asks it of every entry of the house.
  struct HolderMark {
    uint64_t version = 0;
    bool marked = false;  // the holder key is there and not null
    int holder = 0;
    std::optional<int> scene, floor;
  };
  mutable HolderMark mark;
};

// Bounds of what a file of entries (the saved house, a layout table) may hold; beyond them it is
// not ours and is refused whole.
constexpr size_t kMaxEntries = 5000;
// A house holding this many entries makes nothing new (characters from the bar, tissues,
// origami, outfits, harvests, cakes) until some go, so that what it saves always reads back: the
// margin up to kMaxEntries covers a floor filled again from its layout table.
constexpr size_t kFullHouse = 4500;
// Numbers of params beyond this are left out when entries are read (no position, size or count
// of the house comes near it), so that nothing converts an out-of-range value.
constexpr double kMaxParamNumber = 1e9;
// Entries in a JSON list of entries, children included.
size_t countJsonEntries(const Json& list);

// Where an entry sits: its list and, for a child entry, the entry that owns that list.
struct EntrySlot {
  EntryList* list = nullptr;
  LayoutEntry* owner = nullptr;  // null for a floor's top-level list
};

// Finds the list holding `e` within a tree of lists (depth first).
EntrySlot findEntry(EntryList& roots, const LayoutEntry* e);
// Takes `e` out of whatever list holds it in `roots`; false when it is in none.
bool detachEntry(EntryList& roots, const LayoutEntry* e);
// Number of entries in a tree of lists, children included.
size_t countEntries(const EntryList& roots);

// TOLVEN_NOW_UI_CONFIGS: running lists by scene number, then floor.
class RunningLists {
 public:
  EntryList& list(int scene, int floor) { return lists_[scene][floor]; }
  bool has(int scene, int floor) const;
  const std::map<int, std::map<int, EntryList>>& all() const { return lists_; }
  // Entries of every list, children included.
  size_t entryCount() const;
  // Takes `e` out of every list that holds it; false when none does.
  bool detach(const LayoutEntry* e);
  void clear() { lists_.clear(); }

  // {"11": {"1": [...], "2": [...]}}
  Json toJson() const;
  // Replaces the lists from JSON; problems are appended to *errors (bad entries skipped; a floor
  // that is not a list, or whose every entry is bad, is left out).
  bool fromJson(const Json& j, std::vector<std::string>* errors);

 private:
  std::map<int, std::map<int, EntryList>> lists_;
};

extern RunningLists TOLVEN_NOW_UI_CONFIGS;

}  // namespace zk

namespace zk {

// The running lists on disk ("house.json" in the data folder), written atomically.
std::string runningListsPath();
// The floor shown when the lists were last saved (0 when unknown); saved with them.
extern int savedFloor;
// What a save writes: {"version": 1, "floor": savedFloor, "lists": TOLVEN_NOW_UI_CONFIGS}.
std::string runningListsText();
// Writes them now (and waits for the disk).
bool saveRunningLists(std::string* error = nullptr);
// Serialises them now and writes them on the save worker (zk::writeFileLater); `done` runs on the
// main thread with the outcome (at once when the file is not to be written over).
void saveRunningListsLater(std::function<void(bool ok, const std::string& error)> done);
// Loads the saved lists into TOLVEN_NOW_UI_CONFIGS. Missing file: false, nothing reported. A file
// that cannot be read or parsed is set aside, reported, and false is returned so that the caller
// fills the lists from the layout tables. Problems inside a good file (a bad entry, a floor that
// is not a list or has no usable entry) are reported and skipped, the file is set aside and
// *damaged is set: the skipped floors are missing, for the caller to fill.
bool loadRunningLists(bool* damaged = nullptr);

}  // namespace zk
