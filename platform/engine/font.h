// The one typeface of the program, cached by point size. "fonts/lavira.ttf" found through the
// search paths wins; otherwise the system's DejaVu Sans (Debian fonts-dejavu-core).
#pragma once

#include <mutex>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Null (with one log line for the whole run) when no font file can be opened. The font stays
// owned by the cache; do not close it.
TTF_Font* font(int pointSize);

// Where the font came from: a search-path name, a file path, or empty when none opened yet.
const std::string& fontSource();

// SDL_ttf and FreeType are not safe on two threads at once: hold this around every use of a
// font (placeholders are drawn on the picture workers, labels on the main thread).
std::recursive_mutex& textLock();

// Closes every cached font so that the next call looks the file up again (tests, shutdown).
void releaseFonts();

inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace eng
