// Parsing JSON that comes from outside the program (saved files, tables, the manifest) within
// bounds: a file nested or sized beyond anything the program writes is refused before it is
// parsed, so that no reader recurses without limit or fills the memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonBounds {
  int depth = 64;               // levels of lists and tables
  size_t values = 500000;       // values, roughly (items of lists and tables)
  size_t bytes = 16u << 20;     // size of the text
};

// Why `text` is beyond `bounds` ("nested deeper than 64 levels", ...), or nullopt when it is
// within them. A linear scan; it does not check that the text is JSON.
std::optional<std::string> jsonBeyondBounds(std::string_view text, const JsonBounds& bounds = {},
                                            bool comments = false);

// The parsed value, or nullopt with *error saying why (beyond the bounds, or not JSON).
std::optional<nlohmann::json> parseJsonBounded(std::string_view text, std::string* error = nullptr,
                                               const JsonBounds& bounds = {}, bool comments = false);

}  // namespace eng
