#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/core/Geometry.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Container;
class Stage;

// A node of the display tree: transform, visibility, its own vector content
// and the press settings. Nodes hold state only; runtime/render paints them.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    std::string name;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0; // degrees, clockwise
    double alpha = 1;
    bool visible = true;
    // False: this object itself is never the target of a press (its children may be).
    bool mouseEnabled = true;
    Graphics graphics;
    // A window onto the object, in its local space: set, only what lies
    // inside it (own shapes and children) is drawn or takes a press.
    std::optional<Rect> clipRect;

    Container* parent() const { return parent_; }
    Stage* stage() const;
    virtual Container* asContainer() { return nullptr; }
    virtual const Container* asContainer() const { return nullptr; }

    Matrix localMatrix() const { return Matrix::compose(x, y, scaleX, scaleY, rotation); }
    Matrix globalMatrix() const;
    Point localToGlobal(Point p) const { return globalMatrix().apply(p); }
    Point globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }

    // True when the local point lies on this object's own content.
    virtual bool hitTestLocal(double lx, double ly) const;
    // Bounds of own content in local space.
    virtual Rect contentBounds() const { return graphics.bounds(); }

    // Size of the content as the parent sees it: the box around the content
    // (hidden children included) under the object's scale and rotation. An
    // object with nothing in it measures 0.
    double width() const;
    double height() const;
    // Scale the object so that it measures `w` (`h`) in its parent. Only the
    // object's own axis nearest to the parent's is scaled (its height axis
    // when it lies on its side), so the size is exact for quarter turns and a
    // mirror stays a mirror. An object that measures 0 cannot be sized and is
    // left as it is; so it is for a negative size or one that is no number.
    void setWidth(double w);
    void setHeight(double h);

    // Dispatches to this object, then (if the event bubbles) to each ancestor.
    void dispatchEvent(Event& e);

private:
    friend class Container;
    Container* parent_ = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A display object with children, drawn in order (the last child on top).
class Container : public DisplayObject {
public:
    // False: no child of this container is ever the target of a press.
    bool mouseChildren = true;

    Container() = default;
    // Children that outlive their container (held elsewhere) are left without a parent.
    ~Container() override;

    Container* asContainer() override { return this; }
    const Container* asContainer() const override { return this; }

    DisplayObject* addChild(DisplayObjectPtr child);
    DisplayObject* addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    bool contains(const DisplayObject* o) const; // o is this or a descendant
    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject* getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const; // -1 when not a child
    void setChildIndex(DisplayObject* child, int index);
    DisplayObject* getChildByName(const std::string& n) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // Typed lookup of a named child; nullptr when absent or of another type.
    template <class T>
    T* child(const std::string& n) const {
        return dynamic_cast<T*>(getChildByName(n));
    }

    Rect contentBounds() const override;

protected:
    std::vector<DisplayObjectPtr> children_;
};

// A dynamic text field (the static texts of clips are draw commands).
class TextField final : public DisplayObject {
public:
    std::string text;
    double width = 100;
    double height = 24;
    double fontSize = 20;
    std::uint32_t color = 0xFF000000;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    // True: text is HTML (b, i, u, br, p, font colour and size; other tags are dropped).
    bool html = false;

    bool hitTestLocal(double lx, double ly) const override {
        return lx >= 0 && ly >= 0 && lx < width && ly < height;
    }
    Rect contentBounds() const override { return Rect{0, 0, width, height}; }
};

} // namespace rt
