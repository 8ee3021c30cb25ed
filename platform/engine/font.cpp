/*
 * Opens the typeface once per point size and keeps the handles in one cache for the process. The
 * first open reads the house font into memory, and the sizes opened from it share those bytes;
 * failing that, the fallback path is used. A size that could not be opened is remembered as null
 * until releaseFonts empties the cache.
 */
#include "engine/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/filesystem.h"

namespace eng {

namespace {

struct FontCache {
  std::map<int, TTF_Font*> bySize;
  std::vector<uint8_t> bytes;  // the packed or loose font file; TTF reads from it lazily
  std::string source;
  bool looked = false;    // the file has been looked up
  bool failLogged = false;

  ~FontCache() { closeAll(); }
  // The fonts are closed before the bytes are cleared, because they still read from them.
  void closeAll() {
    for (auto& [size, f] : bySize)
      if (f) TTF_CloseFont(f);
    bySize.clear();
    bytes.clear();
    source.clear();
    looked = false;
  }
};

FontCache& cache() {
  static FontCache c;
  return c;
}

constexpr const char* kHouseFont = "fonts/lavira.ttf";

TTF_Font* open(FontCache& c, int size) {
  if (!c.looked) {
    c.looked = true;
    // Asking exists() first keeps a missing house font from writing a "not found" notice.
    if (files().exists(kHouseFont)) {
      if (auto data = files().read(kHouseFont)) {
        c.bytes = std::move(*data);
        c.source = kHouseFont;
      }
    }
    if (c.source.empty()) c.source = kFallbackFontPath;
  }
  if (!c.bytes.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(c.bytes.data(), int(c.bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
    if (TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr) return f;
    files().log("[font] cannot open " + c.source + ": " + TTF_GetError() + "; trying " + kFallbackFontPath);
    c.bytes.clear();
    c.source = kFallbackFontPath;
  }
  return TTF_OpenFont(kFallbackFontPath, size);
}

}  // namespace

// Recursive because font() takes the lock itself, often while its caller already holds it.
std::recursive_mutex& textLock() {
  static std::recursive_mutex m;
  return m;
}

TTF_Font* font(int pointSize) {
  std::lock_guard<std::recursive_mutex> lock(textLock());
  // Sizes outside the range share an entry: 0 is served as 1, and 600 as 512.
  pointSize = std::clamp(pointSize, 1, 512);
  auto& c = cache();
  if (auto it = c.bySize.find(pointSize); it != c.bySize.end()) return it->second;
  // A failed TTF_Init is not cached by size, so the next call tries again, but it is logged only
  // once.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (!c.failLogged) files().log(std::string("[font] TTF_Init failed: ") + TTF_GetError());
    c.failLogged = true;
    return nullptr;
  }
  TTF_Font* f = open(c, pointSize);
  if (!f) {
    if (!c.failLogged)
      files().log(std::string("[font] no font: neither ") + kHouseFont + " on the search paths nor " +
                  kFallbackFontPath + " could be opened (" + TTF_GetError() + ")");
    c.failLogged = true;
    c.source.clear();
  }
  c.bySize[pointSize] = f;  // a failure too, so that drawing code does not retry every frame
  return f;
}

const std::string& fontSource() { return cache().source; }

void releaseFonts() {
  std::lock_guard<std::recursive_mutex> lock(textLock());
  auto& c = cache();
  c.closeAll();
  c.failLogged = false;
}

}  // namespace eng
