// Hit tests in drawing order (topmost first) and the press / drag / release rules of the widgets.
#include "platform/render/pointer_router.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/ui_walk.h"

namespace oru::render {
namespace {

// Finds the object under a window position and turns a press, its moves and its release into
// clicks, scrolling, focus or a menu choice. Button stores what the press hit in press_, Move may
// turn that press into a scroll, and the release calls Activate only if the same widget is still
// under the pointer. An open drop-down list takes presses before the tree is tested. Hits are
// tested against the rectangles of the last layout, so Refresh has to run after a layout to let go
// of objects that closed or got covered.
constexpr float kDragStart = 8;  // canvas pixels a press may wander before it becomes a scroll

// A ScrollView counts even where it draws nothing, so a drag or wheel turn over its empty space
// still finds it.
bool CatchesPointer(const GameObject& o) {
    if (o.GetComponent<oru::Button>() || o.GetComponent<Toggle>() || o.GetComponent<InputField>() ||
        o.GetComponent<Dropdown>() || o.GetComponent<ScrollView>())
        return true;
    // Visible pictures block what lies under them (a panel over the scene, an ad over everything);
    // see-through ones and plain labels do not.
    if (auto img = o.GetComponent<Image>(); img && (img->color.a > 0.01f || !img->sprite.empty()))
        return true;
    if (auto t = o.GetComponent<Text>(); t && t->background.a > 0.01f) return true;
    return false;
}

// Children are asked before the object itself because they are drawn over it, and the walk ends at
// the first hit. A scroll view narrows the clip for its children, so rows scrolled out of sight
// take no presses.
GameObject* HitTree(GameObject& o, Vec2 p, const Rect& clip) {
    if (!clip.Contains(p)) return nullptr;
    Rect childClip = clip;
    if (o.GetComponent<ScrollView>()) childClip = Intersect(clip, o.computedRect);
    GameObject* found = nullptr;
    if (childClip.Contains(p)) {
        const Rect row{childClip.x, p.y, childClip.w, 1};
        ForEachVisibleChild(o, Intersect(childClip, row), true, [&](GameObject& c) {
            found = HitTree(c, p, childClip);
            return found == nullptr;
        });
    }
    if (found) return found;
    if (o.computedRect.Contains(p) && CatchesPointer(o)) return &o;
    return nullptr;
}

template <class T>
T* NearestUp(GameObject* o) {
    for (; o; o = o->parent())
        if (auto c = o->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace

float DropdownRowHeight(const GameObject& control) {
    return std::clamp(control.computedRect.h, 28.0f, 72.0f);
}

// With a canvas 960 high, a control 48 high at y 900 and three options, the list is 144 high; 948
// + 144 passes the bottom, so it opens above at 756. If neither side has room it is pushed up
// against the bottom edge, but not past the top.
Rect DropdownListRect(const GameObject& control, const Dropdown& dropdown, Vec2 canvasSize) {
    const Rect& r = control.computedRect;
    const float rowH = DropdownRowHeight(control);
    const float h = rowH * static_cast<float>(std::max<std::size_t>(1, dropdown.options.size()));
    float y = r.y + r.h;
    if (y + h > canvasSize.y && r.y - h >= 0)
        y = r.y - h;
    else if (y + h > canvasSize.y)
        y = std::max(0.0f, canvasSize.y - h);
    return {r.x, y, r.w, h};
}

GameObject* PointerRouter::TargetAt(Vec2 pos) const {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    auto roots = CanvasRootsInDrawOrder(*e);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        const Letterbox lb = LetterboxFor(*(*it)->GetComponent<Canvas>());
        if (GameObject* hit = HitTree(**it, lb.ToCanvas(pos), lb.CanvasRect())) return hit;
    }
    return nullptr;
}

GameObject* PointerRouter::WidgetOf(GameObject* o) {
    for (; o; o = o->parent())
        if (o->GetComponent<oru::Button>() || o->GetComponent<Toggle>() || o->GetComponent<InputField>() ||
            o->GetComponent<Dropdown>())
            return o;
    return nullptr;
}

// An object without a canvas scales by 1, which keeps the divisions in Move defined.
float PointerRouter::ScaleOf(const GameObject& o) const {
    Canvas* c = CanvasOf(o);
    return c ? LetterboxFor(*c).scale : 1.0f;
}

int PointerRouter::OptionAt(Vec2 pos) const {
    Dropdown* d = openDropdown_.Get();
    if (!d || !d->Owner()) return -1;
    Canvas* c = CanvasOf(*d->Owner());
    if (!c) return -1;
    const Letterbox lb = LetterboxFor(*c);
    const Rect list = DropdownListRect(*d->Owner(), *d, c->referenceSize);
    const Vec2 p = lb.ToCanvas(pos);
    if (!list.Contains(p) || d->options.empty()) return -1;
    const int row = static_cast<int>((p.y - list.y) / DropdownRowHeight(*d->Owner()));
    // The clamp covers a point at the list's bottom edge, where the division can come out one row
    // too high.
    return std::clamp(row, 0, static_cast<int>(d->options.size()) - 1);
}

int PointerRouter::HoveredOption() const {
    return OptionAt(pointer_);
}

void PointerRouter::Focus(InputField* field) {
    if (focused_.Get() == field) return;
    focused_ = Ref<InputField>(field);
    focusRequest_ = field != nullptr;
}

bool PointerRouter::TakeFocusRequest() {
    const bool r = focusRequest_ && focused_.IsLive();
    focusRequest_ = false;
    return r;
}

void PointerRouter::Move(Vec2 pos) {
    pointer_ = pos;
    if (held_ && press_.active) {
        ScrollView* sv = press_.scroll.Get();
        if (sv && sv->Owner() && press_.option < 0) {
            // The drag threshold is scaled to window pixels, 12 of them at scale 1.5, and the
            // scroll step is scaled back to canvas units.
            const float s = ScaleOf(*sv->Owner());
            if (!press_.dragging &&
                std::hypot(pos.x - press_.start.x, pos.y - press_.start.y) > kDragStart * s) {
                // A press that travels is a scroll, not a click.
                press_.dragging = true;
                // Without a widget the release has nothing to activate, and IsPressed turns false.
                press_.widget = nullptr;
            }
            if (press_.dragging) sv->ScrollBy((pos.y - press_.last.y) / s);
        }
        // Updated before the threshold is reached too, so a scroll starts with the latest step and
        // does not jump by the distance already travelled.
        press_.last = pos;
    }
    hovered_ = Ref<GameObject>(WidgetOf(TargetAt(pos)));
}

void PointerRouter::Button(Vec2 pos, bool down) {
    pointer_ = pos;
    if (down == held_) return;  // repeated state: nothing new happened
    held_ = down;
    if (down) {
        press_ = {};
        press_.active = true;
        press_.start = press_.last = pos;
        if (openDropdown_.IsLive()) {
            // While a list is open a press either picks a row or closes the list; nothing under it reacts.
            press_.option = OptionAt(pos);
            if (press_.option < 0) {
                openDropdown_ = nullptr;
                // The press that closes the list is spent: its release must not click what lies
                // below.
                press_.active = false;
            }
            return;
        }
        GameObject* hit = TargetAt(pos);
        GameObject* widget = WidgetOf(hit);
        press_.widget = Ref<GameObject>(widget);
        press_.scroll = Ref<ScrollView>(NearestUp<ScrollView>(hit));
        InputField* field = widget ? widget->GetComponent<InputField>().Get() : nullptr;
        if (field) {
            Focus(field);
        } else if (widget && widget->GetComponent<oru::Button>()) {
            // Buttons take no keyboard focus: a field keeps it through a press of Send (or any other
            // button), as chat apps do. The editor lost the keyboard to the click, so it takes it back.
            RequestFocusAgain();
        } else {
            Focus(nullptr);
        }
        hovered_ = Ref<GameObject>(widget);
        return;
    }
    // The press is cleared before anything is activated, so code run by a click finds no press
    // under way.
    const Press p = press_;
    press_ = {};
    if (!p.active) return;
    if (p.option >= 0) {
        Dropdown* d = openDropdown_.Get();
        if (d && OptionAt(pos) == p.option) {
            // Closed first, so whatever SetValue sets off sees no open list.
            openDropdown_ = nullptr;
            d->SetValue(p.option);
        }
        return;
    }
    GameObject* widget = p.widget.Get();
    if (!widget || p.dragging) return;
    if (WidgetOf(TargetAt(pos)) == widget) Activate(*widget);
}

void PointerRouter::Activate(GameObject& widget) {
    if (auto b = widget.GetComponent<oru::Button>()) {
        b->Click();
    } else if (auto t = widget.GetComponent<Toggle>()) {
        if (t->interactable && widget.activeInHierarchy()) t->Click();
    } else if (auto d = widget.GetComponent<Dropdown>()) {
        // This only opens the list; the next press and release choose a row.
        if (!d->options.empty() && widget.activeInHierarchy()) openDropdown_ = Ref<Dropdown>(d);
    }
}

void PointerRouter::Wheel(Vec2 pos, float notches) {
    pointer_ = pos;
    // Scrolling under an open list could move the control that the list hangs on.
    if (openDropdown_.IsLive() || notches == 0) return;
    if (ScrollView* sv = NearestUp<ScrollView>(TargetAt(pos))) sv->ScrollBy(notches * sv->scrollSensitivity);
}

void PointerRouter::Refresh() {
    if (InputField* f = focused_.Get()) {
        // A field that went away, or that something now covers, lets go of the keyboard.
        GameObject* o = f->Owner();
        bool keep = o && o->activeInHierarchy();
        if (keep) {
            Canvas* c = CanvasOf(*o);
            const Rect& r = o->computedRect;
            // The field's centre is hit-tested, so one scrolled until its middle is clipped loses
            // focus although part of it still shows.
            keep =
                c && WidgetOf(TargetAt(LetterboxFor(*c).ToWindow(Vec2{r.x + r.w / 2, r.y + r.h / 2}))) == o;
        }
        if (!keep) Focus(nullptr);
    }
    if (Dropdown* d = openDropdown_.Get(); d && (!d->Owner() || !d->Owner()->activeInHierarchy()))
        openDropdown_ = nullptr;
    if (!held_ || !press_.active) hovered_ = Ref<GameObject>(WidgetOf(TargetAt(pointer_)));
}

}  // namespace oru::render
