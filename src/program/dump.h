// The state dump: what a test or a person needs to see of a run, as JSON.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lavira {

// {"floor", "lists": {"1", "2"}, "store", "analytics", "puzzles", "errors", "clock", "scene"}
nlohmann::json stateDump(std::optional<int> floor);
bool writeStateDump(const std::string& path, std::optional<int> floor, std::string* error);
// Brings the "errors" of a dump already written up to date (the program's close comes after its
// dump, and a save that fails there belongs in it too).
bool refreshDumpErrors(const std::string& path, std::string* error);

// The live scene a tester sees (null when no house runs); docs/scripts.md, "The dump":
// {"floor", "popup": null or {"kind", "phase", "state"},
//  "objects": [{"kind", "tag", "box", "state"}], "items": [{"kind", "tag", "box", "parent"}],
//  "roles": [{"kind", "box", "parent", "pose"}]}
nlohmann::json sceneDump();

}  // namespace lavira
