// Preview of drawings as the program's rasteriser sees them (SDL2_image):
//   svg2png OUT.png SCALE IN.svg...   one picture, or a grid of several on a grey checker.
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Stops at the first input that does not parse, before anything is written. Exits with 2 on wrong
// usage and 1 when a picture or the output fails.
int main(int argc, char** argv) {
    if (argc < 4) { std::fprintf(stderr, "usage: svg2png OUT.png SCALE IN.svg...\n"); return 2; }
    const float scale = std::strtof(argv[2], nullptr);
    std::vector<SDL_Surface*> pics;
    for (int i = 3; i < argc; ++i) {
        SDL_RWops* rw = SDL_RWFromFile(argv[i], "rb");
        SDL_Surface* probe = rw ? IMG_LoadSVG_RW(rw) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!probe) { std::fprintf(stderr, "%s: does not parse: %s\n", argv[i], IMG_GetError()); return 1; }
        // The probe gives the drawing's own size; the second load draws it at the scaled size.
        // Rounds to nearest, at least 1: a width of 101 at scale 0.5 becomes 51.
        const int w = std::max(1, int(probe->w * scale + 0.5f)), h = std::max(1, int(probe->h * scale + 0.5f));
        SDL_FreeSurface(probe);
        rw = SDL_RWFromFile(argv[i], "rb");
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        pics.push_back(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0));
        SDL_FreeSurface(s);
    }
    // As near to a square as the count allows: 5 pictures give 3 columns and 2 rows.
    const int cols = int(std::ceil(std::sqrt(double(pics.size()))));
    int cellW = 0, cellH = 0;
    // All cells share the size of the widest and the highest picture, plus a margin of 4 on each
    // side.
    for (auto* s : pics) { cellW = std::max(cellW, s->w + 8); cellH = std::max(cellH, s->h + 8); }
    const int rows = int((pics.size() + cols - 1) / cols);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, cols * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ABGR8888);
    // pitch counts bytes, so it is divided by 4 to index 32-bit pixels. The top byte ff makes the
    // background opaque.
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x)
            static_cast<Uint32*>(out->pixels)[y * out->pitch / 4 + x] = ((x / 8 + y / 8) % 2) ? 0xffc8c8c8 : 0xffe8e8e8;
    for (size_t i = 0; i < pics.size(); ++i) {
        SDL_Rect at{int(i % cols) * cellW + 4, int(i / cols) * cellH + 4, pics[i]->w, pics[i]->h};
        SDL_SetSurfaceBlendMode(pics[i], SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(pics[i], nullptr, out, &at);
        SDL_FreeSurface(pics[i]);
    }
    const int rc = IMG_SavePNG(out, argv[1]) == 0 ? 0 : 1;
    SDL_FreeSurface(out);
    return rc;
}
