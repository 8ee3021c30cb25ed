// A node whose children show only where its stencil's picture is opaque enough: alpha above the
// threshold (0..1; 0, the default, means any opacity at all), or only where it is not when
// inverted. The stencil (usually a sprite) is not a child: it is drawn in the clipping node's
// space but never shown, and it does not take part in actions or touches. Without a stencil
// nothing shows (everything, when inverted).
#pragma once

#include <memory>

#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

class ClippingNode : public Node, public CustomVisit {
 public:
  using Ptr = std::shared_ptr<ClippingNode>;
  static Ptr create(Node::Ptr stencil = nullptr);

  ClippingNode& setStencil(Node::Ptr stencil) { stencil_ = std::move(stencil); return *this; }
  const Node::Ptr& stencil() const { return stencil_; }
  ClippingNode& setAlphaThreshold(float t) { threshold_ = t; return *this; }
  float alphaThreshold() const { return threshold_; }
  ClippingNode& setInverted(bool inverted) { inverted_ = inverted; return *this; }
  bool isInverted() const { return inverted_; }

  void visitWith(Renderer& renderer, const Affine& world, const Tint& tint) override;

 private:
  Node::Ptr stencil_;
  float threshold_ = 0;
  bool inverted_ = false;
};

}  // namespace eng
