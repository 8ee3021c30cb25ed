#include "engine/render_texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/soft_renderer.h"

namespace eng {

namespace {
// The pixels and renderer of render textures that went, for the next one of the same size: a
// floor's mirrors come back with the floor, and a fresh texture is a large allocation to clear.
struct Spare {
  ImagePtr texture;
  std::unique_ptr<SoftRenderer> renderer;
  bool drawn = false;
};
constexpr size_t kSpareBytes = 8u << 20;
constexpr size_t kSpareCount = 8;

size_t bytesOf(const Image& image) { return size_t(image.width()) * size_t(image.height()) * 4; }

// Never destroyed: a render texture may go during static destruction.
std::vector<Spare>& spares() {
  static auto* list = new std::vector<Spare>;
  return *list;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, float pixelsPerPoint) {
  width = std::max(1, width);
  height = std::max(1, height);
  auto& list = spares();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->texture->width() != width || it->texture->height() != height) continue;
    texture_ = std::move(it->texture);
    renderer_ = std::move(it->renderer);
    const bool drawn = it->drawn;
    list.erase(it);
    // Cleared only when something was drawn into it; either way it is as a new one.
    if (drawn) {
      std::fill_n(texture_->data(), bytesOf(*texture_), uint8_t(0));
      texture_->markChanged();
    }
    break;
  }
  if (!texture_) {
    texture_ = Image::create(width, height);
    renderer_ = std::make_unique<SoftRenderer>(texture_);
  }
  texture_->setScale(pixelsPerPoint);
  const Size points = texture_->pointSize();
  renderer_->setView({0, 0, points.width, points.height});
  setImage(texture_);
}

RenderTexture::~RenderTexture() {
  // Kept only when nothing else holds the pixels: this, the sprite and the renderer hold them.
  if (!texture_ || !renderer_ || image() != texture_ || renderer_->target() != texture_ || texture_.use_count() != 3) return;
  auto& list = spares();
  size_t bytes = bytesOf(*texture_);
  if (bytes > kSpareBytes) return;
  for (auto& s : list) bytes += bytesOf(*s.texture);
  while (!list.empty() && (bytes > kSpareBytes || list.size() >= kSpareCount)) {
    bytes -= bytesOf(*list.front().texture);
    list.erase(list.begin());
  }
  list.push_back({texture_, std::move(renderer_), drawn_});
}

RenderTexture::Ptr RenderTexture::create(int width, int height) {
  return std::make_shared<RenderTexture>(width, height);
}

RenderTexture::Ptr RenderTexture::create(Size points, float pixelsPerPoint) {
  const float k = pixelsPerPoint > 0 && std::isfinite(pixelsPerPoint) ? pixelsPerPoint : 1.0f;
  return std::make_shared<RenderTexture>(static_cast<int>(points.width * k), static_cast<int>(points.height * k), k);
}

void RenderTexture::begin() {
  if (drawing_) return;
  drawing_ = true;
  drawn_ = true;
  renderer_->beginFrame();
}

void RenderTexture::end() {
  if (!drawing_) return;
  drawing_ = false;
  renderer_->endFrame();
}

void RenderTexture::drawNode(Node& node, const Tint& tint, std::optional<BlendMode> blend) {
  bool own = !drawing_;
  if (own) begin();
  renderer_->setBlendOverride(blend);
  renderer_->visit(node, Affine::identity(), tint);
  renderer_->setBlendOverride(std::nullopt);
  if (own) end();
}

void RenderTexture::visit(Node& node) { drawNode(node, Tint{}, std::nullopt); }

void RenderTexture::stamp(Node& node, Color3B c, int opacity) {
  drawNode(node, Tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, std::clamp(opacity, 0, 255) / 255.0f}, std::nullopt);
}

void RenderTexture::erase(Node& node) { drawNode(node, Tint{}, BlendMode::Erase); }

void RenderTexture::clear(Color4B color) {
  bool own = !drawing_;
  if (own) begin();
  renderer_->clear(color);
  if (own) end();
}

ImagePtr RenderTexture::newImage() const { return texture_->clone(); }

bool RenderTexture::savePNG(const std::string& path, std::string* error) const {
  return texture_->savePNG(path, error);
}

}  // namespace eng
