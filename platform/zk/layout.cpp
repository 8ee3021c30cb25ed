#include "zk/layout.h"

namespace zk {

RunningLists TOLVEN_NOW_UI_CONFIGS;

namespace {
const Json kNull;

std::optional<eng::Vec2> toPoint(const Json& v) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
    return eng::Vec2{v[0].get<float>(), v[1].get<float>()};
  if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number())
    return eng::Vec2{v["x"].get<float>(), v["y"].get<float>()};
  return std::nullopt;
}
}  // namespace

const Json& Params::at(const std::string& key) const {
  auto it = j_.find(key);
  return it == j_.end() ? kNull : *it;
}

std::optional<double> Params::optNumber(const std::string& key) const {
  const Json& v = at(key);
  if (v.is_number()) return v.get<double>();
  return std::nullopt;
}

double Params::number(const std::string& key, double def) const { return optNumber(key).value_or(def); }

int Params::integer(const std::string& key, int def) const {
  auto n = optNumber(key);
  return n ? static_cast<int>(*n) : def;
}

std::string Params::text(const std::string& key, const std::string& def) const {
  const Json& v = at(key);
  return v.is_string() ? v.get<std::string>() : def;
}

bool Params::flag(const std::string& key, bool def) const {
  const Json& v = at(key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  return def;
}

std::optional<eng::Vec2> Params::optPoint(const std::string& key) const { return toPoint(at(key)); }

eng::Vec2 Params::point(const std::string& key, eng::Vec2 def) const { return optPoint(key).value_or(def); }

std::vector<double> Params::numbers(const std::string& key) const {
  std::vector<double> out;
  const Json& v = at(key);
  if (!v.is_array()) return out;
  for (auto& x : v) {
    if (!x.is_number()) return {};
    out.push_back(x.get<double>());
  }
  return out;
}

EntryPtr LayoutEntry::make(std::string node, Json params, EntryList child) {
  auto e = std::make_shared<LayoutEntry>();
  e->node = std::move(node);
  e->params = Params(std::move(params));
  e->child = std::move(child);
  return e;
}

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
    if (p->is_object()) e->params = Params(*p);
    else if (!p->is_null() && errors) errors->push_back(where + e->node + ": params is not a table");
  }
  if (auto c = j.find("child"); c != j.end() && !c->is_null()) {
    if (!c->is_array()) {
      if (errors) errors->push_back(where + e->node + ": child is not a list");
    } else {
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
  for (size_t i = 0; i < j.size(); ++i)
    if (auto e = fromJson(j[i], errors, where + "[" + std::to_string(i + 1) + "] ")) out.push_back(std::move(e));
  return out;
}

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

EntryPtr LayoutEntry::deepCopy() const {
  auto e = make(node, params.raw());
  for (auto& c : child) e->child.push_back(c->deepCopy());
  return e;
}

namespace {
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
  std::erase_if(*s.list, [e](const EntryPtr& x) { return x.get() == e; });
  return true;
}

size_t countEntries(const EntryList& roots) {
  size_t n = 0;
  for (auto& e : roots) n += 1 + countEntries(e->child);
  return n;
}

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

int savedFloor = 0;

std::string runningListsPath() { return dataPath("house.json"); }

bool saveRunningLists(std::string* error) {
  Json doc = {{"version", 1}, {"floor", savedFloor}, {"lists", TOLVEN_NOW_UI_CONFIGS.toJson()}};
  return writeFileAtomic(runningListsPath(), doc.dump(1), error);
}

bool loadRunningLists(bool* damaged) {
  if (damaged) *damaged = false;
  const std::string path = runningListsPath();
  std::string error;
  auto text = readWholeFile(path, &error);
  if (!text) {
    if (!error.empty()) setAside(path, "the saved house cannot be read (" + error + ")");
    return false;
  }
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("lists") || !doc["lists"].is_object()) {
    setAside(path, "the saved house is damaged");
    return false;
  }
  std::vector<std::string> errors;
  RunningLists loaded;
  loaded.fromJson(doc["lists"], &errors);
  auto floor = doc.find("floor");
  savedFloor = floor != doc.end() && floor->is_number_integer() ? floor->get<int>() : 0;
  if (floor != doc.end() && !floor->is_number_integer()) errors.push_back("the floor shown last is not a number");
  for (auto& e : errors) eng::engine().reportError("saved house: " + e);
  TOLVEN_NOW_UI_CONFIGS = std::move(loaded);
  if (!errors.empty()) {
    // What could be read is used; the original keeps what could not.
    setAside(path, std::to_string(errors.size()) + " problem(s) in the saved house; what was readable is used");
    if (damaged) *damaged = true;
  }
  return true;
}

}  // namespace zk
