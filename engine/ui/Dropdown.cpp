/*
 * Keeps a chosen index, its caption and a popup list that is built anew at each opening. Show
 * creates a blocker under the root canvas, a panel inside it and one button per option; clicking
 * an option runs SetValue and then Hide. list_ refers to the blocker and is the only record of
 * being open, which is why Hide clears it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::SetValueWithoutNotify(int v) {
    // Clamped to the list, or 0 when it is empty: with three options, 9 becomes 2 and -1 becomes
    // 0.
    value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int old = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so asking for 9 while the last of three options is chosen raises no
    // event.
    if (value != old) onValueChanged.Invoke(value);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->text = value >= 0 && value < static_cast<int>(options.size()) ? options[value] : std::string();
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, not under this widget, so it would stay open if it
    // were not closed here.
    Hide();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (isExpanded()) Hide();
    else Show();
}

namespace {
GameObject* NewRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWithTransform(name, "RectTransform");
    go->transform()->SetParent(parent, false);
    go->SetLayer(parent->gameObject()->layer());
    return go;
}
}  // namespace

void Dropdown::Show() {
    if (isExpanded() || options.empty()) return;
    auto* self = dynamic_cast<RectTransform*>(transform());
    Transform* rootT = nullptr;
    for (GameObject* g = gameObject(); g; g = g->Parent())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) rootT = g->transform();
    if (!self || !rootT) return;

    // Blocker: the whole canvas, invisible, closes the list when touched outside the entries.
    GameObject* blocker = NewRect("Dropdown List", rootT);
    auto* brt = static_cast<RectTransform*>(blocker->transform());
    brt->anchorMin = {0, 0};
    brt->anchorMax = {1, 1};
    brt->sizeDelta = {0, 0};
    brt->anchoredPosition = {0, 0};
    brt->Layout();
    // Fully transparent, so Image draws nothing, yet raycastTarget keeps its default of true and
    // the blocker still takes touches.
    blocker->AddComponent<Image>()->color = Color::clear();
    // The listeners hold a Ref and test it before use, since the list's buttons are not children
    // of this dropdown.
    Ref<Dropdown> me = this;
    blocker->AddComponent<Button>()->onClick.AddListener([me] {
        if (me) me->Hide();
    });

    Vector3 corners[4];
    self->GetWorldCorners(corners);
    // The corners include the canvas scale but sizeDelta does not: corners 300 apart at a scale of
    // 1.5 give a width of 200. The lower bound avoids dividing by zero.
    const float unit = std::max(std::fabs(brt->lossyScale().x), 1e-4f);
    const float width = (corners[3].x - corners[0].x) / unit;
    const int n = static_cast<int>(options.size());

    GameObject* panel = NewRect("Panel", brt);
    auto* prt = static_cast<RectTransform*>(panel->transform());
    prt->pivot = {0, 1};
    prt->sizeDelta = {width, itemHeight * n};
    prt->Layout();
    prt->SetPosition(corners[0]);  // hangs below the widget's bottom-left corner
    prt->Layout();
    panel->AddComponent<Image>()->color = listColor;

    for (int i = 0; i < n; ++i) {
        GameObject* item = NewRect("Item " + std::to_string(i), prt);
        auto* irt = static_cast<RectTransform*>(item->transform());
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->sizeDelta = {0, itemHeight};
        // Entries stack down from the panel's top edge: at a height of 80, entry 2 sits at -160.
        irt->anchoredPosition = {0, -itemHeight * i};
        Image* bg = item->AddComponent<Image>();
        bg->color = i == value ? Color(0.8f, 0.88f, 1.0f, 1.0f) : listColor;
        item->AddComponent<Button>()->onClick.AddListener([me, i] {
            if (!me) return;
            // SetValue comes first, so onValueChanged listeners run before the list closes;
            // picking the current entry closes it without an event.
            me->SetValue(i);
            me->Hide();
        });
        GameObject* label = NewRect("Label", irt);
        auto* lrt = static_cast<RectTransform*>(label->transform());
        lrt->anchorMin = {0, 0};
        lrt->anchorMax = {1, 1};
        lrt->sizeDelta = {-32, 0};
        Text* t = label->AddComponent<Text>();
        t->text = options[i];
        t->fontSize = itemFontSize;
        t->color = itemTextColor;
        t->alignment = TextAnchor::MiddleLeft;
        t->raycastTarget = false;
    }
    list_ = blocker;
}

void Dropdown::Hide() {
    GameObject* list = list_.get();
    // Cleared before the object goes, so isExpanded() is false at once and a second Hide returns
    // early.
    list_ = nullptr;
    if (!list) return;
    // Off at once (no second touch reaches it), gone at the end of the frame.
    list->SetActive(false);
    Destroy(list);
}

ENGINE_COMPONENT(Dropdown) {
    type.Base<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemTextColor", &Dropdown::itemTextColor);
}

}  // namespace engine
