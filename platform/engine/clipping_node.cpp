#include "engine/clipping_node.h"

namespace eng {

ClippingNode::Ptr ClippingNode::create(Node::Ptr stencil) {
  auto c = std::make_shared<ClippingNode>();
  c->stencil_ = std::move(stencil);
  return c;
}

void ClippingNode::visitWith(Renderer& renderer, const Affine& world, const Tint& tint) {
  Node::Ptr stencil = stencil_;
  // The mask is the stencil's own picture: the clipping node's fading must not thin it.
  Renderer::DrawFn drawStencil = [&](Renderer& r) {
    if (stencil) r.visit(*stencil, world, Tint{});
  };
  Renderer::DrawFn drawContent = [&](Renderer& r) { r.visitContent(*this, world, tint); };
  renderer.drawClipped(drawStencil, drawContent, threshold_, inverted_);
}

}  // namespace eng
