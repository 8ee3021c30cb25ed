#include "engine/render_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/soft_renderer.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height, float pixelsPerPoint)
    : texture_(Image::create(std::max(1, width), std::max(1, height))) {
  texture_->setScale(pixelsPerPoint);
  renderer_ = std::make_unique<SoftRenderer>(texture_);
  const Size points = texture_->pointSize();
  renderer_->setView({0, 0, points.width, points.height});
  setImage(texture_);
}

RenderTexture::~RenderTexture() = default;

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
