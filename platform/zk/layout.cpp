/*
 * Converts layout entries between JSON, the running lists and the saved house text. A load goes
 * from a bounded parse through an entry count to RunningLists::fromJson, which collects problems
 * instead of stopping at them, and then replaces the global lists; a save walks those lists
 * straight into text. Params::set takes a new version on a real change, and the text cached in an
 * entry is reused while that version stands. A file that cannot be fully read is set aside, and if
 * that fails both save functions refuse to write until another load clears the block.
 */
#include "zk/layout.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/json_bounds.h"

namespace zk {

RunningLists TOLVEN_NOW_UI_CONFIGS;

namespace {
// Params::at returns this for a missing key, so it can hand out a reference without inserting
// anything or pointing at a temporary.
const Json kNull;

// A coordinate as a float; nothing for one a float cannot hold.
std::optional<float> coord(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  // The finite test is needed beside the range test, because a comparison with NaN is false and
  // would let it through. Both come before the cast, since converting a double beyond float's
  // range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > kMaxParamNumber) return std::nullopt;
  return static_cast<float>(d);
}

// Takes [x, y] or a table with x and y. Further array elements are ignored, and one bad coordinate
// drops the whole point: [3, "a"] gives nothing rather than a half-filled Vec2.
std::optional<eng::Vec2> toPoint(const Json& v) {
  std::optional<float> x, y;
  if (v.is_array() && v.size() >= 2) x = coord(v[0]), y = coord(v[1]);
  else if (v.is_object() && v.contains("x") && v.contains("y")) x = coord(v["x"]), y = coord(v["y"]);
  if (x && y) return eng::Vec2{*x, *y};
  return std::nullopt;
}

// Whether every number of `v` (a value of params, perhaps a list or table) is within bounds.
bool numbersWithin(const Json& v) {
  if (v.is_number_float()) return std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= kMaxParamNumber;
  // The integer becomes a double before fabs, so the most negative 64-bit value has no overflow
  // when its sign is dropped.
  if (v.is_number_integer()) return std::fabs(v.get<double>()) <= kMaxParamNumber;
  if (v.is_array() || v.is_object()) {
    for (auto& x : v)
      if (!numbersWithin(x)) return false;
  }
  // Strings, flags and null hold no number and pass, as do empty lists and tables.
  return true;
}

}  // namespace

// Counts on the raw JSON, before an entry is built, so that loadRunningLists can refuse an
// oversized house early. Malformed elements count too: [{"child":[{},{}]}, 5] gives 1 + 2 + 1 = 4.
size_t countJsonEntries(const Json& list) {
  size_t n = 0;
  if (!list.is_array()) return 0;
  for (auto& e : list) {
    ++n;
    if (e.is_object())
      if (auto c = e.find("child"); c != e.end()) n += countJsonEntries(*c);
  }
  return n;
}

// One counter serves all Params objects, so two separate changes never get the same number, even
// in different entries. The first number given out is 1, which leaves 0 to mean "nothing cached
// yet", as the holder marks use it. Relaxed order is enough because only uniqueness matters.
uint64_t Params::nextVersion() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {
// Equal down to the type and the bits, so that the saved text would not change either (1 and
// 1.0, or 0.0 and -0.0, compare equal as JSON but are written differently).
bool sameValue(const Json& a, const Json& b) {
  // nlohmann parses 5 as unsigned while an int set from code is signed, so that pair counts as a
  // change although the text is the same. The cost is one needless rebuild of the cached text.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::null: return true;
    case Json::value_t::boolean: return a.get<bool>() == b.get<bool>();
    case Json::value_t::number_integer: return a.get<Json::number_integer_t>() == b.get<Json::number_integer_t>();
    case Json::value_t::number_unsigned: return a.get<Json::number_unsigned_t>() == b.get<Json::number_unsigned_t>();
    // Comparing bits also makes a NaN equal to itself, which == would not, so setting the same NaN
    // again is no change.
    case Json::value_t::number_float:
      return std::bit_cast<uint64_t>(a.get<double>()) == std::bit_cast<uint64_t>(b.get<double>());
    case Json::value_t::string: return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i])) return false;
      return true;
    }
    default: return false;  // tables and the rest: taken as changed
  }
}
}  // namespace

// An equal value returns early and keeps the version, so the entry's cached save text and holder
// mark stay valid. Any other value must end in a new version, or those caches would go on serving
// the old contents.
void Params::set(const std::string& key, Json value) {
  if (auto it = j_.find(key); it != j_.end()) {
    if (sameValue(*it, value)) return;
    *it = std::move(value);
  } else {
    j_[key] = std::move(value);
  }
  version_ = nextVersion();
}

const Json& Params::at(std::string_view key) const {
  auto it = j_.find(key);
  return it == j_.end() ? kNull : *it;
}

std::optional<double> Params::asNumber(const Json& v) {
  if (v.is_number()) return v.get<double>();
  return std::nullopt;
}

std::optional<int> Params::asInteger(const Json& v) {
  auto n = asNumber(v);
  // Beyond an int (or not a number at all) the value cannot be meant: the default.
  if (!n || !std::isfinite(*n) || *n < double(INT_MIN) || *n > double(INT_MAX)) return std::nullopt;
  // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2. The range test above has to
  // come first, as converting a double that does not fit an int is undefined.
  return static_cast<int>(*n);
}

// A number counts as a flag, with 0 as false and anything else as true. A string such as "true"
// gives nothing, so flag() falls back to its default.
std::optional<bool> Params::asFlag(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  return std::nullopt;
}

std::optional<eng::Vec2> Params::asPoint(const Json& v) { return toPoint(v); }

std::optional<double> Params::optNumber(std::string_view key) const { return asNumber(at(key)); }

double Params::number(std::string_view key, double def) const { return optNumber(key).value_or(def); }

int Params::integer(std::string_view key, int def) const { return asInteger(at(key)).value_or(def); }

// No conversion is made: a number or flag stored under the key yields the default, not its text.
std::string Params::text(std::string_view key, const std::string& def) const {
  const Json& v = at(key);
  return v.is_string() ? v.get<std::string>() : def;
}

bool Params::flag(std::string_view key, bool def) const { return asFlag(at(key)).value_or(def); }

std::optional<eng::Vec2> Params::optPoint(std::string_view key) const { return toPoint(at(key)); }

eng::Vec2 Params::point(std::string_view key, eng::Vec2 def) const { return optPoint(key).value_or(def); }

// All or nothing: [1, "a", 3] gives an empty list, not [1, 3], so a caller never reads values that
// have shifted position. An empty result can therefore mean a missing key, a value that is no
// list, or one bad element.
std::vector<double> Params::numbers(std::string_view key) const {
  std::vector<double> out;
  const Json& v = at(key);
  if (!v.is_array()) return out;
  for (auto& x : v) {
    if (!x.is_number()) return {};
    out.push_back(x.get<double>());
  }
  return out;
}

// Takes its arguments as they are; the checks on kind and number range are made in fromJson only.
EntryPtr LayoutEntry::make(std::string node, Json params, EntryList child) {
  auto e = std::make_shared<LayoutEntry>();
  e->node = std::move(node);
  e->params = Params(std::move(params));
  e->child = std::move(child);
  return e;
}

// Gives null only when the entry is not a table or has no kind. Other faults cost just the faulty
// part: they are reported, if errors is given, and the entry is kept without it.
EntryPtr LayoutEntry::fromJson(const Json& j, std::vector<std::string>* errors, const std::string& where) {
  auto err = [&](const std::string& m) {
    if (errors) errors->push_back(where + m);
    return nullptr;
  };
  if (!j.is_object()) return err("entry is not a table");
  auto n = j.find("node");
  if (n == j.end() || !n->is_string() || n->get<std::string>().empty()) return err("entry has no kind");
  auto e = std::make_shared<LayoutEntry>();
  e->node = n->get<std::string>();
  if (auto p = j.find("params"); p != j.end()) {
    if (p->is_object()) {
      // The loop walks the original while bad keys are erased from this copy, so its iterator is
      // never invalidated.
      Json params = *p;
      for (auto it = p->begin(); it != p->end(); ++it) {
        if (numbersWithin(it.value())) continue;
        if (errors) errors->push_back(where + e->node + ": params." + it.key() + " holds a number out of range; left out");
        params.erase(it.key());
      }
      e->params = Params(std::move(params));
    } else if (!p->is_null() && errors) {
      errors->push_back(where + e->node + ": params is not a table");
    }
  }
  if (auto c = j.find("child"); c != j.end() && !c->is_null()) {
    if (!c->is_array()) {
      if (errors) errors->push_back(where + e->node + ": child is not a list");
    } else {
      // The prefix grows with depth, so a message shows the path to the entry: under "[11][1] ",
      // the first child of a second entry of kind "a" is reported as "[11][1] [2] a/[1] ...".
      e->child = listFromJson(*c, errors, where + e->node + "/");
    }
  }
  return e;
}

EntryList LayoutEntry::listFromJson(const Json& j, std::vector<std::string>* errors, const std::string& where) {
  EntryList out;
  if (!j.is_array()) {
    if (errors) errors->push_back(where + "layout is not a list");
    return out;
  }
  // Positions in messages start at 1. An entry that fails is left out and the others keep their
  // order.
  for (size_t i = 0; i < j.size(); ++i)
    if (auto e = fromJson(j[i], errors, where + "[" + std::to_string(i + 1) + "] ")) out.push_back(std::move(e));
  return out;
}

// An entry without children gets no "child" key, which fromJson reads back as an empty list.
Json LayoutEntry::toJson() const {
  Json j = {{"node", node}, {"params", params.raw()}};
  if (!child.empty()) j["child"] = listToJson(child);
  return j;
}

Json LayoutEntry::listToJson(const EntryList& list) {
  Json a = Json::array();
  for (auto& e : list)
    if (e) a.push_back(e->toJson());
  return a;
}

// Copies the params and, recursively, the children, so that changing the copy leaves this entry as
// it was.
EntryPtr LayoutEntry::deepCopy() const {
  auto e = make(node, params.raw());
  for (auto& c : child) e->child.push_back(c->deepCopy());
  return e;
}

namespace {
// Depth first, matching by address and not by content. The slot names the list that directly holds
// the entry and the entry owning that list; the owner is null at the top level, so only a null
// list means "not found".
EntrySlot findIn(EntryList& list, LayoutEntry* owner, const LayoutEntry* e) {
  for (auto& x : list) {
    if (x.get() == e) return {&list, owner};
    if (auto s = findIn(x->child, x.get(), e); s.list) return s;
  }
  return {};
}
}  // namespace

EntrySlot findEntry(EntryList& roots, const LayoutEntry* e) { return e ? findIn(roots, nullptr, e) : EntrySlot{}; }

bool detachEntry(EntryList& roots, const LayoutEntry* e) {
  EntrySlot s = findEntry(roots, e);
  if (!s.list) return false;
  // The list may hold the last reference, in which case the entry is destroyed here. Only its
  // address is compared, and a caller that still needs the entry must hold its own EntryPtr, as
  // buildCarried does.
  std::erase_if(*s.list, [e](const EntryPtr& x) { return x.get() == e; });
  return true;
}

size_t countEntries(const EntryList& roots) {
  size_t n = 0;
  for (auto& e : roots) n += 1 + countEntries(e->child);
  return n;
}

size_t RunningLists::entryCount() const {
  size_t n = 0;
  for (auto& [scene, floors] : lists_)
    for (auto& [floor, list] : floors) n += countEntries(list);
  return n;
}

bool RunningLists::detach(const LayoutEntry* e) {
  bool any = false;
  for (auto& [scene, floors] : lists_)
    for (auto& [floor, list] : floors) any = detachEntry(list, e) || any;
  return any;
}

// A floor whose list is empty still counts as present.
bool RunningLists::has(int scene, int floor) const {
  auto s = lists_.find(scene);
  return s != lists_.end() && s->second.count(floor);
}

Json RunningLists::toJson() const {
  Json j = Json::object();
  for (auto& [scene, floors] : lists_)
    for (auto& [floor, list] : floors) j[std::to_string(scene)][std::to_string(floor)] = LayoutEntry::listToJson(list);
  return j;
}

// Returns false only when the top level is not a table. Scenes and floors that are left out are
// reported and the result is still true. Everything is built in a local map first, so a refusal or
// an exception leaves the current lists untouched.
bool RunningLists::fromJson(const Json& j, std::vector<std::string>* errors) {
  if (!j.is_object()) {
    if (errors) errors->push_back("running lists are not a table");
    return false;
  }
  auto err = [&](const std::string& m) {
    if (errors) errors->push_back(m);
  };
  auto key = [](const std::string& k) -> std::optional<int> {
    try {
      size_t used = 0;
      int v = std::stoi(k, &used);
      // stoi stops at the first character that is no digit, so "1a" yields 1 with one character
      // used out of two and is refused here. Text without digits, or too large for an int, throws
      // instead.
      if (used == k.size()) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
  };
  std::map<int, std::map<int, EntryList>> out;
  for (auto& [sk, floors] : j.items()) {
    auto scene = key(sk);
    if (!scene || !floors.is_object()) {
      err("[" + sk + "] is not a scene's table of floors; left out");
      continue;
    }
    for (auto& [fk, list] : floors.items()) {
      const std::string where = "[" + sk + "][" + fk + "] ";
      auto floor = key(fk);
      if (!floor) {
        err(where + "is not a floor number; left out");
        continue;
      }
      // A floor that is not a list, or has nothing usable left, is left out rather than kept
      // empty, so that the caller can fill it again.
      if (!list.is_array()) {
        err(where + "floor is not a list; left out");
        continue;
      }
      std::vector<std::string> problems;
      EntryList entries = LayoutEntry::listFromJson(list, &problems, where);
      // A list that was empty in the file is kept as an empty floor; only one that lost all its
      // entries is dropped. Each lost entry has added a problem, so front() exists and the count
      // below cannot wrap under zero.
      if (entries.empty() && !list.empty()) {
        // One line for the floor rather than one for each of its entries.
        err(where + "floor has no usable entry (" + problems.front() + ", and " + std::to_string(problems.size() - 1) +
            " more); left out");
        continue;
      }
      if (errors) errors->insert(errors->end(), problems.begin(), problems.end());
      out[*scene][*floor] = std::move(entries);
    }
  }
  lists_ = std::move(out);
  return true;
}

}  // namespace zk

#include "engine/engine.h"
#include "zk/datadir.h"

namespace zk {

// Written into the house file beside the lists and restored by loadRunningLists, which uses 0 when
// the file names no valid floor.
int savedFloor = 0;

std::string runningListsPath() { return dataPath("house.json"); }

namespace {
// The damaged file could not be moved away: writing would destroy it, so nothing is written.
bool houseWriteBlocked = false;

// Called before a file that was unreadable, damaged or only partly understood could be replaced by
// a save.
void keepAside(const std::string& path, const std::string& reason) {
  if (!setAside(path, reason)) houseWriteBlocked = true;
}

std::string blockedMessage() {
  return runningListsPath() + " is damaged and could not be kept aside; it is not written over";
}

// Straight from the entries to text, without building a JSON tree of the house first, and with
// a writer of our own (nlohmann's dump made a serializer for every value); one entry a line.
// Numbers and strings read back as nlohmann writes them: shortest round trip, a float keeps its
// ".0", not-finite numbers are null, only quotes, backslashes and control characters escaped.
void appendString(std::string& out, const std::string& text) {
  // Beyond ASCII nlohmann's dump checks the UTF-8 (and refuses what is not, as before).
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    out += Json(text).dump();
    return;
  }
  out += '"';
  size_t plain = 0;  // start of the run of characters written as they are
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Copies the pending plain run in one go and skips the special character. For a"b the quote at
    // 1 flushes "a", the next run starts at 2, and the append after the loop adds "b".
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      }
    }
  }
  // With nothing to escape this is the whole string. When the last character was escaped, the
  // start equals the size, which append accepts as an empty run.
  out.append(text, plain, std::string::npos);
  out += '"';
}

void appendValue(std::string& out, const Json& v) {
  // A 64-bit integer needs at most 20 characters and a shortest-form double at most 24, so
  // to_chars cannot run out of room and its error code is not looked at.
  char buf[32];
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out += "null"; return;
    case Json::value_t::boolean: out += *v.get_ptr<const Json::boolean_t*>() ? "true" : "false"; return;
    case Json::value_t::number_integer: {
      auto r = std::to_chars(buf, buf + sizeof buf, *v.get_ptr<const Json::number_integer_t*>());
      out.append(buf, r.ptr);
      return;
    }
    case Json::value_t::number_unsigned: {
      auto r = std::to_chars(buf, buf + sizeof buf, *v.get_ptr<const Json::number_unsigned_t*>());
      out.append(buf, r.ptr);
      return;
    }
    case Json::value_t::number_float: {
      const double d = *v.get_ptr<const Json::number_float_t*>();
      if (!std::isfinite(d)) {
        out += "null";
        return;
      }
      auto r = std::to_chars(buf, buf + sizeof buf, d);
      out.append(buf, r.ptr);
      // to_chars writes 3.0 as "3", which would be read back as an integer; ".0" keeps it a float.
      // A form with an exponent, such as 1e+30, already reads as a float and is left alone.
      if (std::string_view(buf, size_t(r.ptr - buf)).find_first_of(".e") == std::string_view::npos) out += ".0";
      return;
    }
    case Json::value_t::string: appendString(out, v.get_ref<const std::string&>()); return;
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (auto& x : v.get_ref<const Json::array_t&>()) {
        if (!first) out += ',';
        first = false;
        appendValue(out, x);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto& [key, value] : v.get_ref<const Json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        appendString(out, key);
        out += ':';
        appendValue(out, value);
      }
      out += '}';
      return;
    }
    case Json::value_t::binary: out += v.dump(); return;  // never in the house; nlohmann's form
  }
}

// The comma depends on a flag rather than on the position, because null entries are skipped and
// may come first.
void appendList(std::string& out, const EntryList& list) {
  out += '[';
  bool first = true;
  for (auto& e : list) {
    if (!e) continue;
    out += first ? "\n" : ",\n";
    first = false;
    // Most entries have not changed since the last save: their text is kept.
    const LayoutEntry& entry = *e;
    // The kept text stops before the closing brace, as in {"node":"a","params":{}, and the
    // children and the brace are added on each save. A change in a child therefore never makes its
    // parent's text stale. The node has no version of its own, so it is compared by value.
    if (entry.savedVersion != entry.params.version() || entry.savedNode != entry.node || entry.savedText.empty()) {
      std::string& text = entry.savedText;
      text.clear();
      text += "{\"node\":";
      appendString(text, entry.node);
      text += ",\"params\":";
      appendValue(text, entry.params.raw());
      entry.savedVersion = entry.params.version();
      entry.savedNode = entry.node;
    }
    out += entry.savedText;
    if (!e->child.empty()) {
      out += ",\"child\":";
      appendList(out, e->child);
    }
    out += '}';
  }
  out += ']';
}
}  // namespace

std::string runningListsText() {
  // About as long as the last one: no growing on the way.
  static size_t lastSize = 0;
  std::string out;
  // An eighth more than last time plus a fixed margin: after 8000 bytes it reserves 8000 + 1000 +
  // 256 = 9256.
  out.reserve(lastSize + lastSize / 8 + 256);
  out += "{\"version\":1,\"floor\":" + std::to_string(savedFloor) + ",\"lists\":{";
  bool firstScene = true;
  for (auto& [scene, floors] : TOLVEN_NOW_UI_CONFIGS.all()) {
    if (floors.empty()) continue;  // as the lists' own toJson leaves it out
    if (!firstScene) out += ',';
    firstScene = false;
    out += '"' + std::to_string(scene) + "\":{";
    bool firstFloor = true;
    for (auto& [floor, list] : floors) {
      if (!firstFloor) out += ',';
      firstFloor = false;
      out += "\n\"" + std::to_string(floor) + "\":";
      appendList(out, list);
    }
    out += '}';
  }
  out += "}}\n";
  lastSize = out.size();
  return out;
}

bool saveRunningLists(std::string* error) {
  if (houseWriteBlocked) {
    if (error) *error = blockedMessage();
    return false;
  }
  return writeFileAtomic(runningListsPath(), runningListsText(), error);
}

// The text is made here, before the write is handed on, so later changes to the lists do not reach
// this save. When writing is blocked, done runs at once, inside this call.
void saveRunningListsLater(std::function<void(bool ok, const std::string& error)> done) {
  if (houseWriteBlocked) {
    if (done) done(false, blockedMessage());
    return;
  }
  writeFileLater(runningListsPath(), runningListsText(), std::move(done));
}

// True means the global lists were replaced, even if only part of the file was usable; damaged
// then tells the two cases apart. On false the lists and savedFloor stay as they were, and damaged
// is false even when the file was set aside.
bool loadRunningLists(bool* damaged) {
  if (damaged) *damaged = false;
  houseWriteBlocked = false;
  const std::string path = runningListsPath();
  removeLeftoverTemporary(path);
  std::string error;
  auto text = readWholeFile(path, &error);
  if (!text) {
    // No text and no error means there is nothing to keep, so the load just reports that it has no
    // house.
    if (!error.empty()) keepAside(path, "the saved house cannot be read (" + error + ")");
    return false;
  }
  std::string why;
  // A failed parse becomes a null document, which the test further down turns away as damaged,
  // with the parser's reason in why.
  Json doc = eng::parseJsonBounded(*text, &why).value_or(Json());
  if (doc.is_object() && doc.contains("lists") && doc["lists"].is_object()) {
    size_t n = 0;
    for (auto& floors : doc["lists"])
      if (floors.is_object())
        for (auto& list : floors) n += countJsonEntries(list);
    // Exactly kMaxEntries still passes. Setting why is enough to refuse the file below, before any
    // entry is built.
    if (n > kMaxEntries) why = "more than " + std::to_string(kMaxEntries) + " entries (" + std::to_string(n) + ")";
  }
  if (!why.empty() || !doc.is_object() || !doc.contains("lists") || !doc["lists"].is_object()) {
    keepAside(path, "the saved house is damaged (" + (why.empty() ? std::string("no lists of floors") : why) + ")");
    return false;
  }
  std::vector<std::string> errors;
  RunningLists loaded;
  loaded.fromJson(doc["lists"], &errors);
  auto floor = doc.find("floor");
  // The value is compared as a double, so a huge integer cannot wrap into the range before it is
  // tested. 2 passes, 2.0 is refused as a float, and a missing floor gives 0 without an error.
  const bool floorOk = floor != doc.end() && floor->is_number_integer() && floor->get<double>() >= 0 &&
                       floor->get<double>() <= 1000;
  savedFloor = floorOk ? floor->get<int>() : 0;
  if (floor != doc.end() && !floorOk) errors.push_back("the floor shown last is not a floor's number");
  for (auto& e : errors) eng::engine().reportError("saved house: " + e);
  // The new lists go in even when there were errors; the copy set aside below is what still holds
  // the parts that were left out.
  TOLVEN_NOW_UI_CONFIGS = std::move(loaded);
  if (!errors.empty()) {
    // What could be read is used; the original keeps what could not.
    keepAside(path, std::to_string(errors.size()) + " problem(s) in the saved house; what was readable is used");
    if (damaged) *damaged = true;
  }
  return true;
}

}  // namespace zk
