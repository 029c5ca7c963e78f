/*
 * Shows a SymbolDef on a Clip. apply() brings the clip to a frame by writing that frame's shapes
 * and adding, moving or removing the children the definition lists; runActions() carries out the
 * frame's actions as a separate step. What was added is recorded in the clip's own
 * timelineChildren(), keyed by the child's index in the definition, with references that don't
 * keep the child alive. The timeline itself holds only the definition, the library and a cache of
 * bitmaps, so nothing in it belongs to one particular clip.
 */
#include <algorithm>
#include <unordered_map>

#include "runtime/symbols/SymbolDef.h"
#include "runtime/symbols/SymbolLibrary.h"

namespace rt {

namespace {

// Timeline children keep their authored stacking order among themselves: a
// child that appears goes below the next child of a higher key, else above the
// highest child of a lower key. Finding that place must not cost a pass over
// the children per child, or a symbol of thousands of texts takes seconds to
// show its first frame: the children a clip holds are looked up by object once
// per frame that adds one, and the search for a lower key runs from the top,
// where the child added just before it lies.
class StackingOrder {
public:
    explicit StackingOrder(Clip& clip) : clip_(clip) {}

    // With keys 0, 2 and 5 in the clip, key 3 takes the index of key 5 and so lands just below it,
    // while key 7 finds nothing higher and goes one above key 5. Without any keyed neighbour the
    // child goes to the bottom.
    int insertIndex(int key) {
        auto& owned = clip_.timelineChildren();
        for (auto it = owned.upper_bound(key); it != owned.end(); ++it) {
            // A recorded child may have been destroyed or moved to another parent since, and then
            // its index in this clip means nothing.
            if (auto c = it->second.lock(); c && c->parent() == &clip_) return clip_.getChildIndex(c.get());
        }
        const auto& keys = keysByChild();
        const auto& children = clip_.children();
        for (std::size_t i = children.size(); i-- > 0;) {
            // Children the timeline didn't add have no key and are passed over.
            const auto k = keys.find(children[i].get());
            if (k != keys.end() && k->second < key) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    // Before the map is built there is nothing to update: keysByChild() later reads the clip's
    // record, where apply() has entered the child before calling this.
    void note(const DisplayObject* child, int key) {
        if (built_) keys_[child] = key;
    }
    // Keeps the address of a removed child from staying behind as a key, where a later object at
    // the same address could be mistaken for it.
    void forget(const DisplayObject* child) {
        if (built_) keys_.erase(child);
    }

private:
    // Built on first need, so a frame that adds no child, or finds a higher neighbour for each one
    // it adds, skips this pass.
    const std::unordered_map<const DisplayObject*, int>& keysByChild() {
        if (!built_) {
            for (const auto& [k, w] : clip_.timelineChildren()) {
                if (auto c = w.lock(); c && c->parent() == &clip_) keys_[c.get()] = k;
            }
            built_ = true;
        }
        return keys_;
    }

    Clip& clip_;
    std::unordered_map<const DisplayObject*, int> keys_;
    bool built_ = false;
};

class SymbolTimeline final : public Timeline {
public:
    SymbolTimeline(const SymbolLibrary& lib, std::shared_ptr<const SymbolDef> def) : lib_(lib), def_(std::move(def)) {
        // Reads def_, not def: the parameter has been moved from by now.
        bitmaps_.resize(def_->shapes.size());
    }

    int totalFrames() const override { return def_->frames; }
    // Returns 0 for an unknown label, which can't be mistaken for a frame because the parser
    // accepts labels only from frame 1 up.
    int frameOfLabel(const std::string& label) const override {
        auto it = def_->labels.find(label);
        return it == def_->labels.end() ? 0 : it->second;
    }
    std::string labelOf(int frame) const override {
        for (const auto& [l, f] : def_->labels) {
            if (f == frame) return l;
        }
        return {};
    }

    // Each child is judged by its own span, whichever frame the clip comes from. One with frames 3
    // to 8 is built on reaching any of them, stays the same object until the clip leaves the span,
    // and is built anew on return.
    void apply(Clip& clip, int frame) const override {
        applyShapes(clip, frame);
        auto& owned = clip.timelineChildren();
        StackingOrder order(clip);
        for (std::size_t i = 0; i < def_->children.size(); ++i) {
            const ChildDef& cd = def_->children[i];
            const int key = static_cast<int>(i);
            const bool present = frame >= cd.from && frame <= cd.to;
            auto it = owned.find(key);
            if (!present) {
                if (it != owned.end()) {
                    // A child that now sits under another parent is left there; only the record of
                    // it is dropped.
                    if (auto c = it->second.lock(); c && c->parent() == &clip) {
                        order.forget(c.get());
                        clip.removeChild(c.get());
                    }
                    owned.erase(it);
                }
                continue;
            }
            // The record alone decides: a child that was removed by other means isn't built again
            // while its span lasts, because its entry is still there.
            if (it == owned.end()) {
                auto c = make(cd);
                place(*c, cd, frame);
                clip.addChildAt(c, order.insertIndex(key));
                owned[key] = c;
                order.note(c.get(), key);
                continue;
            }
            // A child with a single key is placed once, when built, so later changes to its
            // position last. With more keys each frame writes the placement again.
            if (cd.keys.size() > 1) {
                if (auto c = it->second.lock()) place(*c, cd, frame);
            }
        }
    }

    // Actions run in their listed order. A jump ends the list, since what follows it belongs to a
    // frame the clip has left.
    void runActions(Clip& clip, int frame) const override {
        auto it = def_->actions.find(frame);
        if (it == def_->actions.end()) return;
        for (const Action& a : it->second) {
            switch (a.kind) {
            case Action::Kind::Stop: clip.stop(); break;
            case Action::Kind::Play: clip.play(); break;
            case Action::Kind::NoPresses: clip.takeNoPresses(); break;
            case Action::Kind::Hide: clip.visible = false; break;
            case Action::Kind::Show: clip.visible = true; break;
            case Action::Kind::Hook: clip.onFrameHook(a.text); break;
            case Action::Kind::GotoPlay:
                if (a.frame) clip.gotoAndPlay(a.frame); else clip.gotoAndPlay(a.text);
                return;
            case Action::Kind::GotoStop:
                if (a.frame) clip.gotoAndStop(a.frame); else clip.gotoAndStop(a.text);
                return;
            }
            if (clip.currentFrame() != frame) return; // a hook jumped away
        }
    }

private:
    // The frame's shapes are written over the clip's own in place, so the texts and
    // point lists it already holds keep their storage: a playing clip's landings
    // allocate nothing once each of its frames has been shown.
    void applyShapes(Clip& clip, int frame) const {
        auto& cmds = clip.graphics.cmds;
        std::size_t shown = 0;
        for (std::size_t i = 0; i < def_->shapes.size(); ++i) {
            const ShapeDef& s = def_->shapes[i];
            if (frame < s.from || frame > s.to) continue;
            if (shown < cmds.size()) {
                cmds[shown] = s.cmd;
            } else {
                cmds.push_back(s.cmd);
            }
            // Copying the command also overwrote its bitmap, so it is set again each time. The
            // cache goes by `i`, not `shown`: when shape 0 is hidden, shape 1 is written to
            // command 0 but keeps cache slot 1.
            if (!s.bitmapName.empty()) {
                if (!bitmaps_[i]) bitmaps_[i] = lib_.bitmap(s.bitmapName);
                cmds[shown].bitmap = bitmaps_[i];
            }
            ++shown;
        }
        // Drops commands left over from a frame that showed more shapes.
        cmds.resize(shown);
    }

    // Texts and inline shapes are copied from the definition, so changing one built child doesn't
    // touch the definition or its other copies.
    std::shared_ptr<DisplayObject> make(const ChildDef& cd) const {
        std::shared_ptr<DisplayObject> c;
        if (cd.isText) {
            auto t = std::make_shared<TextField>();
            t->text = cd.textProto.text;
            t->width = cd.textProto.width;
            t->height = cd.textProto.height;
            t->fontSize = cd.textProto.fontSize;
            t->color = cd.textProto.color;
            t->bold = cd.textProto.bold;
            t->align = cd.textProto.align;
            t->html = cd.textProto.html;
            c = t;
        } else if (cd.symbol.empty()) {
            c = std::make_shared<DisplayObject>();
            c->graphics.cmds = cd.inlineShapes;
        } else {
            c = lib_.create(cd.symbol);
        }
        c->name = cd.name;
        c->visible = cd.visible;
        return c;
    }

    // Takes the last key at or before the frame and, when tweening, blends towards the next. With
    // x 0 at frame 1 and x 100 at frame 11, frame 6 gives t 0.5 and x 50; without a tween x stays
    // 0 until frame 11. After the last key its values hold.
    static void place(DisplayObject& o, const ChildDef& cd, int frame) {
        const auto& ks = cd.keys;
        std::size_t k = 0;
        while (k + 1 < ks.size() && ks[k + 1].frame <= frame) ++k;
        KeyFrame v = ks[k];
        if (cd.tween && k + 1 < ks.size()) {
            const KeyFrame& n = ks[k + 1];
            const double t = static_cast<double>(frame - v.frame) / static_cast<double>(n.frame - v.frame);
            auto mix = [t](double a, double b) { return a + (b - a) * t; };
            v.x = mix(v.x, n.x);
            v.y = mix(v.y, n.y);
            v.scaleX = mix(v.scaleX, n.scaleX);
            v.scaleY = mix(v.scaleY, n.scaleY);
            // Blended as a plain number, so going from 350 to 10 runs down through 180.
            v.rotation = mix(v.rotation, n.rotation);
            v.alpha = mix(v.alpha, n.alpha);
        }
        o.x = v.x;
        o.y = v.y;
        o.scaleX = v.scaleX;
        o.scaleY = v.scaleY;
        o.rotation = v.rotation;
        o.alpha = v.alpha;
    }

    // Held by reference, so the library has to outlive the timeline.
    const SymbolLibrary& lib_;
    std::shared_ptr<const SymbolDef> def_;
    // One slot per shape of the definition, filled when the shape is first shown; mutable because
    // apply() is const.
    mutable std::vector<BitmapPtr> bitmaps_;
};

} // namespace

std::shared_ptr<const Timeline> makeSymbolTimeline(const SymbolLibrary& library, std::shared_ptr<const SymbolDef> def) {
    return std::make_shared<SymbolTimeline>(library, std::move(def));
}

} // namespace rt
