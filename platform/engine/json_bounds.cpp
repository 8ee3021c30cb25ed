/*
 * Scans the raw text once for size, nesting and item count, so the JSON library only parses input
 * within the limits. The scan and the parser get the same comments flag, so both agree on whether
 * commented text is skipped.
 */
#include "engine/json_bounds.h"

namespace eng {

std::optional<std::string> jsonBeyondBounds(std::string_view text, const JsonBounds& bounds, bool comments) {
  if (text.size() > bounds.bytes)
    return "larger than " + std::to_string(bounds.bytes) + " bytes (" + std::to_string(text.size()) + ")";
  int depth = 0;
  size_t values = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '"') {
      // Brackets and commas inside a string don't count; a backslash skips the byte after it, so
      // an escaped quote doesn't end the string.
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      continue;
    }
    if (comments && c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') ++i;
      continue;
    }
    if (comments && c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      // Stops on the closing slash, which the loop's ++i steps past; an unclosed comment ends the
      // scan.
      i = end == std::string_view::npos ? n : end + 1;
      continue;
    }
    if (c == '[' || c == '{') {
      if (++depth > bounds.depth) return "nested deeper than " + std::to_string(bounds.depth) + " levels";
      ++values;
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ',') {
      // [1,2,3] counts as 3: one for the bracket, two for the commas.
      ++values;
    } else {
      continue;
    }
    if (values > bounds.values) return "more than " + std::to_string(bounds.values) + " values";
  }
  return std::nullopt;
}

std::optional<nlohmann::json> parseJsonBounded(std::string_view text, std::string* error, const JsonBounds& bounds,
                                               bool comments) {
  if (auto beyond = jsonBeyondBounds(text, bounds, comments)) {
    if (error) *error = *beyond;
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value.
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, comments);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  if (error) error->clear();
  return j;
}

}  // namespace eng
