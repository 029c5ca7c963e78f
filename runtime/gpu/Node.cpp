/*
 * Keeps the display tree consistent: each child sits in its container's list while its parent_
 * points back to that container, and stage_ is passed down through whole subtrees. Adding and
 * removing change the list and parent_ first and call setStage last, so listeners of the stage
 * signals find the tree already updated. Containers own their children through shared pointers;
 * the links upward are plain pointers.
 */
#include "runtime/gpu/Node.h"

#include <algorithm>

namespace rt::gpu {

Node::~Node() = default;

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Descendants are handled before the node's own signal, so a child's event comes before its
// container's. A direct change from one stage to another sends only addedToStage.
void Node::setStage(GpuStage* s) {
    if (stage_ == s) return;
    const bool leaving = stage_ != nullptr;
    stage_ = s;
    if (auto* sprite = dynamic_cast<Sprite*>(this)) {
        for (const auto& c : sprite->children()) c->setStage(s);
    }
    if (leaving && !s) removedFromStage.emit();
    if (s) addedToStage.emit();
}

void Node::forgetStage() {
    stage_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(this)) {
        for (const auto& c : sprite->children()) c->forgetStage();
    }
}

Sprite::~Sprite() {
    // Children may be held elsewhere and outlive the container, so their plain pointers to it are
    // cleared here, without events.
    for (auto& c : children_) {
        c->parent_ = nullptr;
        c->stage_ = nullptr;
    }
}

Node* Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

NodePtr Sprite::childPtrAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Sprite::getChildIndex(const Node* child) const {
    if (!child || child->parent_ != this) return -1;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void Sprite::addChild(NodePtr child) { addChildAt(std::move(child), numChildren()); }

void Sprite::addChildAt(NodePtr child, int index) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) {
        setChildIndex(child.get(), index);
        return;
    }
    // A container cannot be put inside its own subtree.
    for (const Sprite* p = parent_; p; p = p->parent_) {
        if (p == child.get()) return;
    }
    // The by-value pointer keeps the child alive while its old parent lets go. A node moved
    // between two containers on a stage therefore sends removedFromStage and then addedToStage.
    if (child->parent_) child->parent_->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    Node* raw = child.get();
    children_.insert(children_.begin() + index, std::move(child));
    raw->setStage(stage());
}

NodePtr Sprite::removeChild(const Node* child) { return removeChildAt(getChildIndex(child)); }

NodePtr Sprite::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This copy keeps the node alive after the erase, for its signal and for the caller.
    NodePtr c = children_[static_cast<std::size_t>(index)];
    children_.erase(children_.begin() + index);
    c->parent_ = nullptr;
    c->setStage(nullptr);
    return c;
}

// Goes from the back, so no remaining child has to shift; each one gets its own removal event.
void Sprite::removeChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

void Sprite::setChildIndex(const Node* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) return;
    // The index is the child's final place, counted after it was taken out: in A B C D, moving A
    // to 2 gives B C A D.
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    NodePtr c = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(c));
}

void Sprite::swapChildren(const Node* a, const Node* b) {
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
}

} // namespace rt::gpu
