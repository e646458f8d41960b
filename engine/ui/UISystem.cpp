/*
 * Each pass over the widgets begins by filtering and sorting the registered canvases into roots_;
 * Traverse then walks the active ones, either to lay out rectangles or to gather graphics with
 * inherited alpha and touch blocking. Touches and drawing share that gathered list, read from its
 * end for hits and from its start for vertices. Each Collect rebuilds it in place, so a reference
 * to it goes stale at the next Collect or Raycast. Layout has to come before both readers, which
 * Dispatch and Render see to.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UISystem::UISystem() {
    entries_.reserve(256);
    verts_.reserve(4096);
    runs_.reserve(128);
}

UISystem::~UISystem() {
    for (auto* c : canvases_) c->registrySlot = -1;
}

UISystem& UISystem::Get() { return Engine::Get().System<UISystem>(); }

void UISystem::Add(Canvas* c) {
    if (c->registrySlot >= 0) return;
    c->registrySlot = static_cast<int>(canvases_.size());
    canvases_.push_back(c);
}

void UISystem::Remove(Canvas* c) {
    int slot = c->registrySlot;
    if (slot < 0 || slot >= static_cast<int>(canvases_.size()) || canvases_[slot] != c) return;
    // Erasing in place, not swapping with the last, keeps the enable order that the stable sort in
    // SortRoots relies on for ties. The canvases behind get new slots, so
    // canvases_[c->registrySlot] == c still holds.
    canvases_.erase(canvases_.begin() + slot);
    for (size_t i = slot; i < canvases_.size(); ++i) canvases_[i]->registrySlot = static_cast<int>(i);
    c->registrySlot = -1;
}

void UISystem::SortRoots() {
    roots_.clear();
    for (const Canvas* c : canvases_)
        if (c->isRootCanvas() || c->overrideSorting) roots_.push_back(c);
    std::stable_sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->effectiveSortingLayer() != b->effectiveSortingLayer())
            return a->effectiveSortingLayer() < b->effectiveSortingLayer();
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    });
}

void UISystem::Traverse(Transform* t, float alpha, bool blocks, const Canvas* root, bool layout) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    // The root itself is exempt, or its own walk would end here at once.
    if (t != root->transform())
        if (const Canvas* c = Canvas::On(go); c && c->enabled() && c->overrideSorting) return;  // its own root
    const auto& comps = go->components();
    for (const auto& up : comps) {
        if (!(up->kindBits() & UIKind::CanvasGroup)) continue;
        auto* cg = static_cast<CanvasGroup*>(up.get());
        if (!cg->enabled()) continue;
        // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25, while ignoreParentGroups
        // starts again from 1 and gives 0.5. Such a group also drops its parents' blocking
        // verdict, but not its own blocksRaycasts.
        float a = cg->alpha < 0 ? 0 : (cg->alpha > 1 ? 1 : cg->alpha);
        alpha = (cg->ignoreParentGroups ? 1.0f : alpha) * a;
        blocks = (cg->ignoreParentGroups || blocks) && cg->blocksRaycasts;
    }
    if (layout) {
        // Layout controllers sit beside Component (a second base), so the few there are still need the cast.
        for (const auto& up : comps)
            if (up->kindBits() & UIKind::LayoutController)
                if (auto* lc = dynamic_cast<LayoutController*>(up.get()); lc && up->isActiveAndEnabled())
                    lc->ApplyLayout();
        // Below the root the parent came first in this pass; a root may hang under another canvas.
        if (RectTransform* rt = RectTransform::Of(t)) t == root->transform() ? rt->Layout() : rt->LayoutAfterParent();
    } else {
        for (const auto& up : comps)
            if ((up->kindBits() & UIKind::Graphic) && up->isActiveAndEnabled())
                entries_.push_back({static_cast<Graphic*>(up.get()), alpha, blocks});
    }
    // Children come after their parent, so they draw above it and find its rectangle already laid
    // out.
    for (Transform* child : t->children()) Traverse(child, alpha, blocks, root, layout);
}

void UISystem::LayoutNow() {
    SortRoots();
    for (const Canvas* c : roots_)
        if (c->isActiveAndEnabled()) Traverse(c->transform(), 1.0f, true, c, true);
}

const std::vector<UISystem::Entry>& UISystem::Collect() {
    SortRoots();
    entries_.clear();
    for (const Canvas* c : roots_)
        if (c->isActiveAndEnabled()) Traverse(c->transform(), 1.0f, true, c, false);
    return entries_;
}

// Tests against the rectangles of the last LayoutNow, since it lays out nothing itself. The list
// runs bottom to top, so the first hit from the end wins.
Graphic* UISystem::Raycast(Vector2 p) {
    const auto& list = Collect();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->blocksRaycasts && it->graphic->raycastTarget && it->graphic->Raycast(p)) return it->graphic;
    return nullptr;
}

Component* UISystem::HandlerFor(Graphic* hit) {
    // A touch on a label inside a button climbs to the button's handler. The root canvas itself is
    // still searched before the walk stops.
    for (GameObject* g = hit ? hit->gameObject() : nullptr; g; g = g->Parent()) {
        for (const auto& up : g->components())
            if (dynamic_cast<PointerHandler*>(up.get()) && up->isActiveAndEnabled()) return up.get();
        if (const Canvas* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return nullptr;
}

void UISystem::Dispatch() {
    InputSystem* in = Engine::Get().FindSystem<InputSystem>();
    if (!in || in->touches().empty()) {
        presses_.clear();
        return;
    }
    bool laidOut = false;
    for (const Touch& t : in->touches()) {
        auto press =
            std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            if (!laidOut) {
                LayoutNow();
                laidOut = true;
            }
            Component* target = HandlerFor(Raycast(t.position));
            if (press != presses_.end()) presses_.erase(press);
            // Kept even without a target, so a finger that went down on nothing stays bound to
            // nothing until it lifts.
            presses_.push_back({t.fingerId, target, t.position, t.position});
            if (auto* h = dynamic_cast<PointerHandler*>(target))
                h->OnPointerDown({t.fingerId, t.position, t.position, {}});
            continue;
        }
        if (press == presses_.end()) continue;
        Component* target = press->target.get();
        auto* h = dynamic_cast<PointerHandler*>(target);
        // The delta needs the previous position, so last is updated only afterwards: pressed at x
        // 10, moved to 14 and then 20, a finger reports 4 and 6 while pressPosition stays 10.
        PointerEventData e{t.fingerId, t.position, press->pressPosition, t.position - press->last};
        press->last = t.position;
        if (t.phase == TouchPhase::Moved) {
            if (h) h->OnDrag(e);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Copied out because the erase ends the iterator, and because OnPointerUp may destroy
            // the target: the Ref is tested again before h is used for a click.
            Ref<Component> keep = press->target;
            presses_.erase(press);
            if (!h) continue;
            h->OnPointerUp(e);
            if (t.phase == TouchPhase::Ended && keep) {
                if (!laidOut) {
                    LayoutNow();
                    laidOut = true;
                }
                // Handlers are compared, not graphics, so pressing a button's label and releasing
                // on its icon is still a click.
                if (HandlerFor(Raycast(t.position)) == keep.get()) h->OnPointerClick(e);
            }
        }
    }
}

void UISystem::BeginFrame() { Dispatch(); }

void UISystem::QueueDebugText(float x, float y, const std::string& text, int pixelSize, const Color& color) {
    debug_.push_back({x, y, text, pixelSize, color});
}

void UISystem::Draw() {
    // Found, never created here: a system made inside the hook loop would join only after it.
    Renderer* renderer = Engine::Get().FindSystem<Renderer>();
    RenderDevice* dev = renderer ? renderer->device() : nullptr;
    uiDraws_ = 0;
    if (!dev) return;
    const int w = Screen::width(), h = Screen::height();
    verts_.clear();
    runs_.clear();
    // Joins neighbours with the same texture into one draw: six vertices at 0 and six at 6 become
    // a run of 12. Reaching back past another texture would change the stacking, so that starts a
    // new run. Offsets are stored because verts_ may move as it grows.
    auto addRun = [&](Texture* tex, int first) {
        int count = static_cast<int>(verts_.size()) - first;
        if (count <= 0) return;
        if (!runs_.empty() && runs_.back().texture == tex && runs_.back().first + runs_.back().count == first)
            runs_.back().count += count;
        else runs_.push_back({tex, first, count});
    };
    for (const Entry& e : Collect()) {
        int first = static_cast<int>(verts_.size());
        if (e.graphic->Populate(verts_, e.alpha)) addRun(e.graphic->mainTexture(), first);
    }
    // Debug labels above everything, cached for a few seconds after their last use.
    const long long frame = Engine::Get().frameCount();
    for (const auto& l : debug_) {
        // The colour is left out of the key because it goes into the vertices, so one picture
        // serves a text in all its colours.
        std::string key = std::to_string(l.size) + "/" + l.text;
        auto& pic = debugPictures_[key];
        if (!pic.texture) pic.texture = FontCache::Get().RenderText(l.text, l.size, 0, 0, FontCache::Align::Left);
        pic.lastFrame = frame;
        Texture* t = pic.texture.get();
        if (!t) continue;
        // Label y counts down from the top, vertices count up from the bottom: with h 720, y 10
        // and a picture 20 high, y1 is 710 and y0 is 690.
        float x0 = std::round(l.x), y1 = std::round(h - l.y), x1 = x0 + t->width(), y0 = y1 - t->height();
        const Color& c = l.color;
        int first = static_cast<int>(verts_.size());
        verts_.insert(verts_.end(), {{x0, y0, 0, 0, c.r, c.g, c.b, c.a},
                                     {x0, y1, 0, 1, c.r, c.g, c.b, c.a},
                                     {x1, y1, 1, 1, c.r, c.g, c.b, c.a},
                                     {x0, y0, 0, 0, c.r, c.g, c.b, c.a},
                                     {x1, y1, 1, 1, c.r, c.g, c.b, c.a},
                                     {x1, y0, 1, 0, c.r, c.g, c.b, c.a}});
        addRun(t, first);
    }
    // A picture last drawn at frame 10 stays at 300 (290 frames old) and goes at 600. Those used
    // in this frame have lastFrame equal to frame, so the textures that runs_ points to survive
    // the sweep.
    if (frame % 300 == 0)
        for (auto it = debugPictures_.begin(); it != debugPictures_.end();)
            it = frame - it->second.lastFrame > 300 ? debugPictures_.erase(it) : std::next(it);
    if (runs_.empty()) return;
    dev->BeginUI(w, h);
    for (const Run& r : runs_) {
        dev->DrawUI(verts_.data() + r.first, r.count, r.texture);
        ++uiDraws_;
    }
}

void UISystem::Render() {
    LayoutNow();
    Draw();
}

// Labels live for one frame. Clearing here and not in Draw also empties the queue when there is no
// device.
void UISystem::EndFrame() { debug_.clear(); }

}  // namespace engine
