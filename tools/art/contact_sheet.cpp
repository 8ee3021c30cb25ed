// lavira_contact_sheet OUT_DIR [PER_SHEET]: every drawing under res/ (res/**/*.svg, by path) on
// contact sheets, each picture rasterised as the program does (SDL2_image, at its own size, or
// smaller to fit its cell) over a checker that shows what is clear, with its path below it in
// the program's typeface. Writes OUT_DIR/contact-sheet.png, then contact-sheet-2.png, ... when
// there are more than PER_SHEET pictures (default 300); older numbered sheets are removed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/filesystem.h"
#include "engine/font.h"

namespace fs = std::filesystem;

namespace {

// A cell is 200 by 168: the picture's 130 rows, then 38 for the label. A full sheet of 300
// pictures has 25 rows, so it is 2400 wide and 44 + 25 * 168 = 4244 high.
constexpr int kCols = 12, kCellW = 200, kPicH = 130, kLabelH = 38, kCellH = kPicH + kLabelH, kTitleH = 44;

void fill(SDL_Surface* s, SDL_Rect r, Uint32 c) { SDL_FillRect(s, &r, c); }

// Squares are 8 pixels wide and clipped at the right and bottom edges, so the pattern stays inside
// r. With the 122 high area main passes, the last row of squares is 2 high.
void checker(SDL_Surface* out, SDL_Rect r) {
  const Uint32 a = SDL_MapRGB(out->format, 236, 236, 236), b = SDL_MapRGB(out->format, 214, 214, 214);
  for (int y = 0; y < r.h; y += 8)
    for (int x = 0; x < r.w; x += 8)
      fill(out, {r.x + x, r.y + y, std::min(8, r.w - x), std::min(8, r.h - y)}, ((x + y) / 8) % 2 ? a : b);
}

// The path in up to two lines, cut at slashes where it can be, each line fitted to the cell.
std::vector<std::string> labelLines(TTF_Font* f, const std::string& path, int width) {
  auto fits = [&](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w <= width;
  };
  if (fits(path)) return {path};
  // Tries the slashes from last to first, so the first head that fits is the longest one.
  // Searching from cut - 1 steps past the slash that was just rejected.
  size_t cut = path.size();
  while (cut > 0) {
    size_t slash = path.rfind('/', cut - 1);
    if (slash == std::string::npos) break;
    if (fits(path.substr(0, slash + 1))) {
      // The tail loses characters from its front, which keeps the end readable: the file name and
      // the size or failure note that main appends to the path.
      std::string rest = path.substr(slash + 1);
      while (!rest.empty() && !fits(rest)) rest.erase(0, 1);
      return {path.substr(0, slash + 1), rest};
    }
    cut = slash;
  }
  std::string a = path;
  while (!a.empty() && !fits(a)) a.pop_back();
  return {a, path.substr(a.size())};
}

// Loads the file twice: once to learn its own size, then again at the final size, so the shapes
// are drawn at that size instead of a bitmap being scaled. Returns null when either load fails,
// and nativeW and nativeH are set only once the first has succeeded. The caller frees the surface.
SDL_Surface* rasterise(const fs::path& file, int maxW, int maxH, int* nativeW, int* nativeH) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* probe = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  // The SVG loaders leave the stream open, so it is closed here whether or not the picture parsed.
  if (rw) SDL_RWclose(rw);
  if (!probe) return nullptr;
  *nativeW = probe->w;
  *nativeH = probe->h;
  SDL_FreeSurface(probe);
  // The 1.0 caps the factor, so small pictures are never enlarged. A 376x118 drawing in a 188x118
  // space gets k = 0.5 and comes out 188x59.
  const float k = std::min({1.0f, float(maxW) / float(*nativeW), float(maxH) / float(*nativeH)});
  rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, std::max(1, int(*nativeW * k + 0.5f)), std::max(1, int(*nativeH * k + 0.5f))) : nullptr;
  if (rw) SDL_RWclose(rw);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: lavira_contact_sheet OUT_DIR [PER_SHEET]\n");
    return 2;
  }
  const fs::path outDir = argv[1];
  // At least one full row per sheet. atoi gives 0 for text that is no number, which also ends up
  // as 12.
  const int perSheet = argc == 3 ? std::max(kCols, std::atoi(argv[2])) : 300;
  // The last argument 0 keeps a driver already named in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "lavira_contact_sheet: SDL: %s\n", SDL_GetError());
    return 1;
  }
  const fs::path res = fs::path(eng::files().root()) / "res";
  std::vector<std::string> paths;
  for (auto& e : fs::recursive_directory_iterator(res))
    if (e.is_regular_file() && e.path().extension() == ".svg") paths.push_back(fs::relative(e.path(), res).string());
  // Directory iteration has no fixed order. Sorting gives the same sheets on each run and makes
  // the "first to last" range in the title true.
  std::sort(paths.begin(), paths.end());
  TTF_Font* small = eng::font(11);
  TTF_Font* big = eng::font(20);
  if (!small || !big) {
    std::fprintf(stderr, "lavira_contact_sheet: no font\n");
    return 1;
  }
  fs::create_directories(outDir);
  // A run with fewer sheets than the one before would otherwise leave the old higher numbers
  // beside the new ones.
  for (auto& e : fs::directory_iterator(outDir)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("contact-sheet", 0) == 0 && e.path().extension() == ".png") fs::remove(e.path());
  }
  // Rounds up: 301 pictures at 300 per sheet make (301 + 299) / 300 = 2 sheets.
  const int sheets = std::max(1, int((paths.size() + perSheet - 1) / perSheet));
  int failed = 0;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    const size_t first = size_t(sheet) * perSheet, last = std::min(paths.size(), first + perSheet);
    // The last sheet is only as high as its pictures need; with one picture left over it has a
    // single row.
    const int rows = int((last - first + kCols - 1) / kCols);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kCols * kCellW, kTitleH + std::max(1, rows) * kCellH, 32, SDL_PIXELFORMAT_ABGR8888);
    fill(out, {0, 0, out->w, out->h}, SDL_MapRGB(out->format, 250, 248, 244));
    const std::string title = "lavira drawings, res/**/*.svg (" + std::to_string(paths.size()) + "): sheet " +
                              std::to_string(sheet + 1) + " of " + std::to_string(sheets) + ", " + paths[first] + " to " + paths[last - 1];
    if (SDL_Surface* t = TTF_RenderUTF8_Blended(big, title.c_str(), {59, 47, 42, 255})) {
      SDL_Rect at{12, 10, t->w, t->h};
      SDL_BlitSurface(t, nullptr, out, &at);
      SDL_FreeSurface(t);
    }
    for (size_t i = first; i < last; ++i) {
      const int col = int((i - first) % kCols), row = int((i - first) / kCols);
      const SDL_Rect cell{col * kCellW, kTitleH + row * kCellH, kCellW, kCellH};
      // The checker is 192x122 and a picture at most 188x118, so at least 2 pixels of checker show
      // on each side of a centred picture.
      checker(out, {cell.x + 4, cell.y + 4, kCellW - 8, kPicH - 8});
      int nw = 0, nh = 0;
      std::string label = paths[i];
      if (SDL_Surface* pic = rasterise(res / paths[i], kCellW - 12, kPicH - 12, &nw, &nh)) {
        // Blending lets the checker show through the clear parts of the drawing.
        SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
        SDL_Rect at{cell.x + (kCellW - pic->w) / 2, cell.y + (kPicH - pic->h) / 2, pic->w, pic->h};
        SDL_BlitSurface(pic, nullptr, out, &at);
        SDL_FreeSurface(pic);
        label += "  " + std::to_string(nw) + "x" + std::to_string(nh);
      } else {
        // A drawing that fails keeps its cell, marked by a coloured block and a note in the label.
        // The remaining pictures are still drawn, and the failure shows in the exit status at the
        // end.
        ++failed;
        fill(out, {cell.x + 20, cell.y + 20, kCellW - 40, kPicH - 40}, SDL_MapRGB(out->format, 228, 85, 59));
        label += "  DOES NOT PARSE";
        std::fprintf(stderr, "%s: does not parse: %s\n", paths[i].c_str(), IMG_GetError());
      }
      int y = cell.y + kPicH;
      for (auto& line : labelLines(small, label, kCellW - 8)) {
        if (line.empty()) continue;
        if (SDL_Surface* t = TTF_RenderUTF8_Blended(small, line.c_str(), {59, 47, 42, 255})) {
          SDL_Rect at{cell.x + 4, y, t->w, t->h};
          SDL_BlitSurface(t, nullptr, out, &at);
          // Moves down by the height of the rendered text, so a second line starts right below the
          // first.
          y += t->h;
          SDL_FreeSurface(t);
        }
      }
    }
    const fs::path file = outDir / (sheet == 0 ? std::string("contact-sheet.png") : "contact-sheet-" + std::to_string(sheet + 1) + ".png");
    if (IMG_SavePNG(out, file.c_str()) != 0) {
      std::fprintf(stderr, "lavira_contact_sheet: cannot write %s: %s\n", file.c_str(), IMG_GetError());
      return 1;
    }
    SDL_FreeSurface(out);
    std::printf("%s: %zu pictures\n", file.c_str(), last - first);
  }
  // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
  eng::releaseFonts();
  TTF_Quit();
  SDL_Quit();
  return failed ? 1 : 0;
}
