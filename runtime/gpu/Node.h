#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Signal.h"

namespace rt::gpu {

class GpuStage;
class Sprite;

// Base of the objects of the GPU layer's tree. A node holds state only: where
// it stands, how it is turned and scaled, whether it shows. Painting is done by
// the renderer, which walks the tree.
//
// Transform: the node's pivot (local point pivotX, pivotY) is placed at (x, y);
// around it the node is scaled by scaleX, scaleY and then turned by rotation
// (degrees, clockwise on the screen, as in the display tree). A negative
// scale mirrors.
class Node {
public:
    enum class Kind : unsigned char { Container, Image };

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    virtual Kind kind() const { return Kind::Container; }

    double x = 0;
    double y = 0;
    double pivotX = 0;
    double pivotY = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0; // degrees, clockwise
    double alpha = 1;
    bool visible = true;
    std::string name;

    Sprite* parent() const { return parent_; }
    // The layer this node is shown on, or null while it is not under its root.
    GpuStage* stage() const { return stage_; }
    // Takes the node out of its parent, if it has one.
    void removeFromParent();

    // Sent when the node (or a container above it) joins or leaves the layer.
    Signal<> addedToStage;
    Signal<> removedFromStage;

private:
    friend class Sprite;
    friend class GpuStage;
    void setStage(GpuStage* s);
    // Forgets the layer without sending events (the layer is going away).
    void forgetStage();
    Sprite* parent_ = nullptr;
    GpuStage* stage_ = nullptr;
};

using NodePtr = std::shared_ptr<Node>;

// A container: its children are drawn in child order, a later child over an
// earlier one.
class Sprite : public Node {
public:
    Sprite() = default;
    ~Sprite() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<NodePtr>& children() const { return children_; }
    // Null for an index out of range.
    Node* getChildAt(int index) const;
    NodePtr childPtrAt(int index) const;
    // -1 when the node is no child of this container.
    int getChildIndex(const Node* child) const;
    bool contains(const Node* child) const { return getChildIndex(child) >= 0; }

    // Adds on top; a node that already has a parent is taken out of it first
    // (a child of this container moves to the top).
    void addChild(NodePtr child);
    // Index clamped to 0..numChildren().
    void addChildAt(NodePtr child, int index);
    // Returns the removed node, or null when it was no child.
    NodePtr removeChild(const Node* child);
    NodePtr removeChildAt(int index);
    void removeChildren();
    // Moves a child to a new index (clamped); nothing for a stranger.
    void setChildIndex(const Node* child, int index);
    void swapChildren(const Node* a, const Node* b);

private:
    std::vector<NodePtr> children_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace rt::gpu
