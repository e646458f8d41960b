#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

// A choice among text options. A click opens the list below the widget (on top of its canvas, with a
// screen-wide blocker that closes it on a click elsewhere); picking an entry sets `value`.
class Dropdown : public Selectable {
public:
    // --- editor fields
    std::vector<std::string> options;
    int value = 0;             // index into options; set it with SetValue to notify
    Ref<Text> captionText;     // shows the chosen option
    float itemHeight = 80.0f;  // reference units
    int itemFontSize = 36;
    Color listColor{0.95f, 0.95f, 0.95f, 1.0f};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

    UIEvent<int> onValueChanged;

    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The open list (blocker with entries as children of its panel), or null.
    GameObject* listObject() const { return list_.get(); }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    Ref<GameObject> list_;
};

}  // namespace engine
