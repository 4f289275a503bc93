#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class DropdownEvent : public WiredEvent<int> {};

// A choice of one of `options`; `value` is the index chosen and `captionText` shows its
// caption.
//
// - A click (when interactable) opens the list, a second click closes it. The list is made in
//   code as a child object "Dropdown List": a nested Canvas with sortingOrder
//   kListSortingOrder (above every other canvas), one row of `itemHeight` reference pixels per
//   option, below the drop-down (above it when there is no room below). Each row is a Button
//   on an Image with a Text child.
// - Picking a row closes the list and sets the value. A press anywhere outside the drop-down
//   and its list closes it too (that press still goes to whatever it hit); so does disabling.
// - SetValue clamps to the options and raises onValueChanged(index) when the index changes;
//   setting the index it has does not. Editing `options` or `value` directly is shown at
//   LateUpdate without a notification.
class Dropdown : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    static constexpr std::string_view kTypeName = "Dropdown";
    static void Reflect(TypeBuilder<Dropdown>& t);
    static constexpr int kListSortingOrder = 30000;

    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    float itemHeight = 80.0f;
    // 0: the caption's size.
    int itemFontSize = 0;
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color itemColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color selectedItemColor{0.8f, 0.88f, 1.0f, 1.0f};
    Color itemTextColor{0.196f, 0.196f, 0.196f, 1.0f};
    DropdownEvent onValueChanged;

    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The open list, or nullptr.
    SceneObject* list() const { return list_.get(); }
    // Writes the chosen option's caption into captionText.
    void RefreshShownValue();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDeselect() override;

private:
    int ClampIndex(int index) const;
    void Pick(int index);

    Ref<SceneObject> list_;
};

}  // namespace platform
