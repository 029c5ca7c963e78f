#pragma once
#include "runtime/gpu/Node.h"
#include "runtime/gpu/Texture.h"

namespace rt::gpu {

// A textured quad: shows one texture at its own size times the node's scale.
class Image : public Node {
public:
    explicit Image(TexturePtr texture);
    Kind kind() const override { return Kind::Image; }

    const TexturePtr& texture() const { return texture_; }
    // The quad keeps its scale; a texture of another size changes the drawn size.
    void setTexture(TexturePtr texture);

    // Drawn size: the texture's size times the absolute scale.
    double width() const;
    double height() const;
    // Sets the scale so the drawn size becomes the value; a mirrored image
    // stays mirrored.
    void setWidth(double w);
    void setHeight(double h);

private:
    TexturePtr texture_;
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace rt::gpu
