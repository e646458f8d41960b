// Touch routing to widgets: topmost target, blockers, canvas groups, sorting; slider, drop-down, grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Drives simulated pointers through a running engine and checks which widget reacts and what its
// listeners hear. The tests build widgets with shared helpers under a canvas that is remade for
// every test, on a screen where one unit is one pixel, so expected positions can be worked out by
// hand. A pointer change only takes effect once frames are stepped, so the checks come after
// StepFrames or after Tap, which steps them itself. The grid test calls the layout directly
// instead, and the template test builds its widgets from JSON and copies them onto the canvas.
class WidgetTest : public test::EngineFixture {
protected:
    // The base set-up has to run first. The screen gets its size before the canvas is made, so
    // that no widget is ever placed against another size.
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1080, 1920);  // reference size: units are pixels
        canvas = MakeCanvas(0);
    }
    // A higher order lies above a lower one: the blocker test passes 5 to cover the canvas made
    // with 0.
    GameObject* MakeCanvas(int order) {
        GameObject* c = GameObject::CreateWithTransform("Canvas", "RectTransform");
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // A widget centred at (x, y) pixels, w × h.
    GameObject* Rect(const char* name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::CreateWithTransform(name, "RectTransform");
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = static_cast<RectTransform*>(go->transform());
        // With both anchors on the parent's bottom-left corner, sizeDelta is the plain size and
        // the position counts from that corner, not from the screen's. A slider at x 540 and 400
        // wide therefore spans 340 to 740.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return go;
    }
    // The listener keeps the raw name and vector pointers, so both must outlive the last click.
    // The tests pass string literals and a vector that is local to the test body.
    Button* MakeButton(const char* name, GameObject* parent, float x, float y, std::vector<std::string>* clicks) {
        GameObject* go = Rect(name, parent, x, y, 200, 100);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([clicks, name] { clicks->push_back(name); });
        return b;
    }
    // Press and release at a pixel, one frame apart, as a finger would.
    void Tap(Vector2 p, int finger = 0) {
        // The frame stepped after the release lets the click arrive before Tap returns, so callers
        // can check the outcome at once.
        Input::SimulatePointer(finger, p, true);
        StepFrames(1);
        Input::SimulatePointer(finger, p, false);
        StepFrames(1);
    }
    GameObject* canvas = nullptr;
};

// "back" spans x 400 to 600 and "front" 450 to 650. A touch at 420 is on "back" alone, while 600
// is on the edge of "back" and well inside "front".
TEST_F(WidgetTest, TheTopmostTargetUnderTheTouchGetsTheClick) {
    std::vector<std::string> clicks;
    MakeButton("back", canvas, 500, 500, &clicks);
    MakeButton("front", canvas, 550, 500, &clicks);  // later sibling: drawn above, overlaps on the right
    Tap({420, 500});
    Tap({600, 500});
    Tap({900, 900});  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"back", "front"}));
    // A label inside a button passes the touch to the button.
    GameObject* label = Rect("label", canvas->transform()->Find("back")->gameObject(), 0, 0, 50, 50);
    // Rect pinned the label to the button's bottom-left corner; moving both anchors to the middle
    // centres it on the button.
    static_cast<RectTransform*>(label->transform())->anchorMin = {0.5f, 0.5f};
    static_cast<RectTransform*>(label->transform())->anchorMax = {0.5f, 0.5f};
    label->AddComponent<Text>()->text = "开始";
    Tap({420, 500});
    EXPECT_EQ(clicks.back(), "back");
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(WidgetTest, AClickNeedsPressAndReleaseOnTheSameWidgetWhileInteractable) {
    std::vector<std::string> clicks;
    Button* a = MakeButton("a", canvas, 200, 200, &clicks);
    MakeButton("b", canvas, 800, 200, &clicks);
    // Pressed on a, released on b: nobody clicks.
    Input::SimulatePointer(0, {200, 200}, true);
    StepFrames(1);
    // The same finger is still down at a new place, so this is a drag from a to b and not a second
    // press.
    Input::SimulatePointer(0, {800, 200}, true);
    StepFrames(1);
    Input::SimulatePointer(0, {800, 200}, false);
    StepFrames(1);
    EXPECT_TRUE(clicks.empty());
    a->interactable = false;
    Tap({200, 200});
    EXPECT_TRUE(clicks.empty());
    a->interactable = true;
    // The mouse is a touch too; press and release inside one frame still clicks.
    Input::SimulatePointer(-1, {200, 200}, true);
    // Both changes are made before any frame runs, so the release must not wipe out the press that
    // came just before it.
    Input::SimulatePointer(-1, {200, 200}, false);
    StepFrames(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
    // The drag to b and the tap while the button was switched off added nothing to the count.
    EXPECT_EQ(a->clickCount(), 1);
}

TEST_F(WidgetTest, BlockersGroupsAndCanvasOrderDecideWhoIsHit) {
    std::vector<std::string> clicks;
    MakeButton("play", canvas, 540, 960, &clicks);
    // A full-screen blocker on a canvas sorted above swallows every touch.
    GameObject* top = MakeCanvas(5);
    GameObject* blocker = Rect("blocker", top, 0, 0, 0, 0);
    auto* brt = static_cast<RectTransform*>(blocker->transform());
    // Anchors from corner to corner with a zero sizeDelta make the blocker exactly as large as its
    // canvas.
    brt->anchorMin = {0, 0};
    brt->anchorMax = {1, 1};
    // A fully transparent image still takes touches; visibility plays no part in what is hit.
    blocker->AddComponent<Image>()->color = Color::clear();
    Tap({540, 960});
    EXPECT_TRUE(clicks.empty());
    EXPECT_NE(UISystem::Get().Raycast({540, 960}), nullptr);
    // A group that does not block lets touches through to the canvas below.
    top->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(clicks.size(), 1u);
    // A group that is not interactable switches its buttons off.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    // The blocker's group still lets touches through, so this tap reaches the lower canvas, and
    // only the new group there keeps the count at 1.
    Tap({540, 960});
    EXPECT_EQ(clicks.size(), 1u);
    blocker->SetActive(false);
    // "play" covers x 440 to 640 and y 910 to 1010, so with the blocker inactive nothing lies
    // under (10, 10). The canvases themselves do not count as UI under the pointer.
    EXPECT_FALSE(UISystem::Get().IsPointerOverUI({10, 10}));
}

TEST_F(WidgetTest, SliderFollowsTheDragAndNotifiesRealChanges) {
    // The slider spans x 340 to 740, so a touch at 440 gives (440 - 340) / 400 = 0.25. At 2000 the
    // same sum gives 4.15, which is clamped to 1.
    GameObject* go = Rect("slider", canvas, 540, 500, 400, 40);
    go->AddComponent<Image>();
    GameObject* area = Rect("fill area", go, 0, 0, 0, 0);
    auto* art = static_cast<RectTransform*>(area->transform());
    art->anchorMin = {0, 0};
    art->anchorMax = {1, 1};
    GameObject* fill = Rect("fill", area, 0, 0, 0, 0);
    auto* s = go->AddComponent<Slider>();
    // The slider shows its value by moving the fill's anchors inside the stretched area, so at
    // value 1 the fill's anchorMax.x is 1 as well.
    s->fillRect = static_cast<RectTransform*>(fill->transform());
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Input::SimulatePointer(0, {440, 500}, true);  // a quarter along
    StepFrames(1);
    EXPECT_NEAR(s->value, 0.25f, 1e-3f);
    Input::SimulatePointer(0, {2000, 500}, true);  // dragged past the end: clamped
    StepFrames(1);
    Input::SimulatePointer(0, {2000, 500}, false);
    StepFrames(1);
    EXPECT_FLOAT_EQ(s->value, 1.0f);
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(fill->transform())->anchorMax.x, 1.0f);
    s->SetValue(1.0f);  // no change, no notice
    // NaN is stored as 0, which differs from the current 1 and so is announced. The listener has
    // then heard 0.25, 1 and 0, with nothing for the release or the repeated 1.
    s->SetValue(std::nanf(""));
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard.back(), 0.0f);
}

TEST_F(WidgetTest, DropdownOpensAListAndPicksAnEntry) {
    GameObject* go = Rect("dropdown", canvas, 540, 1200, 400, 80);
    go->AddComponent<Image>();
    GameObject* caption = Rect("caption", go, 0, 0, 400, 80);
    auto* dd = go->AddComponent<Dropdown>();
    dd->captionText = caption->AddComponent<Text>();
    dd->itemHeight = 80;
    dd->AddOptions({"简单", "普通", "困难"});
    // The caption takes its text from the selected entry during a frame; nothing was picked yet,
    // so it is entry 0.
    StepFrames(1);
    EXPECT_EQ(dd->captionText->text, "简单");
    // No entry has index -1, so the value also shows whether the listener ran at all.
    int picked = -1;
    dd->onValueChanged.AddListener([&](int v) { picked = v; });
    Tap({540, 1200});
    ASSERT_TRUE(dd->isExpanded());
    // Entries hang below the widget: the third one is 2.5 items under its bottom edge.
    Tap({540, 1160 - 80 * 2.5f});
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(dd->captionText->text, "困难");
    EXPECT_FALSE(dd->isExpanded());
    // A touch outside the open list closes it without a change.
    Tap({540, 1200});
    ASSERT_TRUE(dd->isExpanded());
    // The widget spans x 340 to 740, so x 100 misses both it and the list that hangs below it.
    Tap({100, 1800});
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value, 2);
}

TEST_F(WidgetTest, GridPlacesActiveChildrenInCells) {
    GameObject* grid = Rect("grid", canvas, 540, 960, 500, 800);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->paddingLeft = 5;
    g->paddingTop = 7;
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        int index, column, row;
    };
    // The column is the index modulo the number of columns and the row is the quotient: index 4 in
    // three columns gives column 1, row 1.
    const Case cells[] = {
        {GridLayoutGroup::Constraint::FixedColumnCount, 3, 4, 1, 1},
        {GridLayoutGroup::Constraint::FixedRowCount, 2, 4, 1, 1},  // 5 children in 2 rows: 3 columns
        {GridLayoutGroup::Constraint::Flexible, 0, 3, 3, 0},       // (500 - 5 + 10) / 110: 4 columns
        {GridLayoutGroup::Constraint::Flexible, 0, 4, 0, 1},
    };
    for (const auto& c : cells) {
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        // Starting from -1 makes a result that CellOf failed to write show up as a mismatch.
        int col = -1, row = -1;
        g->CellOf(c.index, 5, 500, col, row);
        EXPECT_EQ(col, c.column) << static_cast<int>(c.constraint) << " #" << c.index;
        EXPECT_EQ(row, c.row) << static_cast<int>(c.constraint) << " #" << c.index;
    }
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    // The children start as 1 × 1 and keep that size only until the layout gives them the cell
    // size.
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 4; ++i)
        kids.push_back(static_cast<RectTransform*>(Rect("cell", grid, 0, 0, 1, 1)->transform()));
    kids[1]->gameObject()->SetActive(false);  // skipped: the next child takes its cell
    // Places the children at once, without stepping a frame.
    UISystem::Get().LayoutNow();
    // Grid top-left is (290, 1360); cell (1, 0) starts 5 + 110 to the right and 7 down.
    EXPECT_EQ(kids[2]->screenRect(), engine::Rect(290 + 115, 1360 - 7 - 50, 100, 50));
    // Of the active children this is the third, so it takes column 0, row 1. A row step is 50 + 20
    // = 70, and y grows upwards, so the bottom edge is 1360 - 7 - 70 - 50 = 1233. The type needs
    // its namespace because the fixture's own Rect method hides it.
    EXPECT_EQ(kids[3]->screenRect(), engine::Rect(290 + 5, 1360 - 7 - 70 - 50, 100, 50));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Panels are written as templates: every widget reads its editor fields, enums by name or number.
TEST_F(WidgetTest, APanelTemplateBuildsEveryWidget) {
    GameObject* proto = LoadTemplateFromString(
        R"({"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "GridLayoutGroup", "cellSize": [200, 80], "constraint": "FixedColumnCount", "constraintCount": 2}],
      "children": [
        {"name": "Bar", "rect": {"sizeDelta": [300, 40]}, "components": [
          {"type": "Image", "color": "#FF8800", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]},
        {"name": "Title", "rect": {}, "components": [{"type": "Text", "text": "设置", "fontSize": 48, "alignment": "MiddleCenter", "fontStyle": 1}]},
        {"name": "Ok", "rect": {}, "components": [{"type": "Image"}, {"type": "Button", "interactable": false}]},
        {"name": "Volume", "rect": {}, "components": [{"type": "Image"}, {"type": "Slider", "value": 0.5, "direction": "BottomToTop", "handleRect": {"ref": "Volume/Knob"}}],
         "children": [{"name": "Knob", "rect": {}}]},
        {"name": "Speed", "rect": {}, "components": [{"type": "Image"}, {"type": "Dropdown", "options": ["慢", "快"], "value": 1, "captionText": {"ref": "Speed/Label"}}],
         "children": [{"name": "Label", "rect": {}, "components": [{"type": "Text"}]}]},
        {"name": "Stick", "rect": {}, "components": [{"type": "Joystick", "joystickType": "Floating", "axisOptions": 0, "handle": {"ref": "Stick/Knob"}}],
         "children": [{"name": "Knob", "rect": {}}]}]})");
    ASSERT_TRUE(proto);
    EXPECT_FALSE(log().HasError()) << ::testing::PrintToString(log().Errors());
    GameObject* panel = Instantiate(proto, canvas->transform());
    auto* bar = panel->transform()->Find("Bar")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(bar->type, Image::Type::Filled);
    EXPECT_EQ(bar->fillMethod, Image::FillMethod::Horizontal);
    // The green part of #FF8800 is hexadecimal 88, that is 136 of 255.
    EXPECT_FLOAT_EQ(bar->color.g, 0x88 / 255.0f);
    auto* title = panel->transform()->Find("Title")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    // The template gives this enum as the number 1, while the alignment above came in by name.
    EXPECT_EQ(title->fontStyle, Text::FontStyle::Bold);
    EXPECT_FALSE(panel->transform()->Find("Ok")->gameObject()->GetComponent<Button>()->interactable);
    auto* slider = panel->transform()->Find("Volume")->gameObject()->GetComponent<Slider>();
    EXPECT_EQ(slider->direction, Slider::Direction::BottomToTop);
    EXPECT_EQ(slider->handleRect.get(), panel->transform()->Find("Volume/Knob"));  // remapped to the copy
    auto* dd = panel->transform()->Find("Speed")->gameObject()->GetComponent<Dropdown>();
    // The caption and the cell check below rely on this frame. Stick is the sixth child, so it
    // sits in column 1 of the third row, whose bottom edge is 3 × 80 = 240 below the top of the
    // screen.
    StepFrames(1);
    EXPECT_EQ(dd->captionText->text, "快");
    auto* stick = panel->transform()->Find("Stick")->gameObject()->GetComponent<Joystick>();
    EXPECT_EQ(stick->joystickType, Joystick::Type::Floating);
    // The grid placed the six children in two columns of 200 × 80 (a pixel per unit here).
    EXPECT_EQ(static_cast<RectTransform*>(panel->transform()->Find("Stick"))->screenRect(),
              engine::Rect(200, 1920 - 240, 200, 80));

    // Empties the log so that the count below covers the bad template alone.
    log().Clear();
    LoadTemplateFromString(R"({"name": "Bad", "rect": {}, "components": [{"type": "Text", "alignment": "Middle"}]})",
                           "bad.json");
    ASSERT_EQ(log().Errors().size(), 1u);
    // "Middle" is only the start of a valid name and is refused; the message lists the accepted
    // names.
    EXPECT_NE(log().Errors()[0].find("\"alignment\" must be one of UpperLeft"), std::string::npos) << log().Errors()[0];
}

}  // namespace
}  // namespace engine
