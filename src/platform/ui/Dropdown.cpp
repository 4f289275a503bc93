/*
 * Shows the chosen option as a caption and builds the list of choices on demand as child objects.
 * The setters, item clicks and a refresh in LateUpdate all clamp `value` and copy its option text
 * to the caption. A click opens or closes the list, and losing the selection or being disabled
 * removes it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Inherit<Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemColor", &Dropdown::itemColor)
        .Field("selectedItemColor", &Dropdown::selectedItemColor)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Operation("SetValue", &Dropdown::SetValue)
        .Operation("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Operation("Show", &Dropdown::Show)
        .Operation("Hide", &Dropdown::Hide);
}

// With no options this gives 0, which is not a valid index, so RefreshShownValue checks the range
// again.
int Dropdown::ClampIndex(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    const int before = value;
    SetValueWithoutNotify(index);
    // Compares after clamping: with three options and value 2, setting 9 gives 2 again and raises
    // nothing.
    if (value != before) onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = ClampIndex(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    static const std::string kNothing;
    const bool valid = value >= 0 && value < static_cast<int>(options.size());
    const std::string& shown = valid ? options[static_cast<std::size_t>(value)] : kNothing;
    // LateUpdate comes through here too, so the text is written only when it differs.
    if (caption->text != shown) caption->text = shown;
}

void Dropdown::Show() {
    if (list_ || options.empty()) return;
    const int count = static_cast<int>(options.size());
    const Rect own = ui::RectOf(object());
    const float scale = ui::ScaleOf(object());
    const float height = itemHeight * static_cast<float>(count);
    // Opens upward only if the list would cross the bottom of the screen and fits above. With a
    // height of 500 at scale 1 and a control from 300 to 400, 300 - 500 is below 0, so it opens
    // upward if the screen reaches 900.
    const bool above =
        own.y - height * scale < 0.0f && own.yMax() + height * scale <= Canvas::ScreenRect().yMax();

    SceneObject& list = scene().CreateObject("Dropdown List", &object());
    list.AddComponent<Canvas>()->sortingOrder = kListSortingOrder;
    auto* place = list.AddComponent<RectTransform>();
    // Both anchors sit on one edge of the control, so the offsets alone set the height. They stay
    // in reference pixels, unlike the screen-pixel test above.
    place->anchorMin = {0.0f, above ? 1.0f : 0.0f};
    place->anchorMax = {1.0f, above ? 1.0f : 0.0f};
    place->offsetMin = {0.0f, above ? 0.0f : -height};
    place->offsetMax = {0.0f, above ? height : 0.0f};
    list.AddComponent<Image>()->color = listColor;

    const Text* caption = captionText.get();
    // Falls back from the item size to the caption's, then to a fixed size.
    const int fontSize = itemFontSize > 0 ? itemFontSize : caption ? caption->fontSize : 36;
    for (int i = 0; i < count; ++i) {
        SceneObject& item = scene().CreateObject("Item " + std::to_string(i), &list);
        auto* row = item.AddComponent<RectTransform>();
        row->anchorMin = {0.0f, 1.0f};
        row->anchorMax = {1.0f, 1.0f};
        // Rows hang from the list's top edge: with an itemHeight of 80, row 2 runs from -240 to
        // -160.
        row->offsetMin = {0.0f, -itemHeight * static_cast<float>(i + 1)};
        row->offsetMax = {0.0f, -itemHeight * static_cast<float>(i)};
        auto* background = item.AddComponent<Image>();
        background->color = i == value ? selectedItemColor : itemColor;
        auto* button = item.AddComponent<Button>();
        button->targetGraphic = background;
        // Holds a Ref instead of a bare `this`, so a click after the dropdown is gone does
        // nothing.
        button->onClick.AddListener([owner = Ref<Dropdown>(this), i] {
            if (Dropdown* dropdown = owner.get()) dropdown->Pick(i);
        });

        SceneObject& label = scene().CreateObject("Label", &item);
        auto* inset = label.AddComponent<RectTransform>();
        inset->offsetMin = {itemHeight * 0.25f, 0.0f};
        inset->offsetMax = {-itemHeight * 0.25f, 0.0f};
        auto* words = label.AddComponent<Text>();
        words->text = options[static_cast<std::size_t>(i)];
        words->fontSize = fontSize;
        words->color = itemTextColor;
        words->alignment = TextAlignment::MiddleLeft;
        words->horizontalOverflow = HorizontalWrap::Overflow;
        // Keeps the label out of pointer hits, leaving them to the row's background and its
        // button.
        words->raycastTarget = false;
        if (caption) words->font = caption->font;
    }
    list_ = &list;
}

void Dropdown::Hide() {
    SceneObject* list = list_.get();
    // Cleared before the list is deactivated, so a nested call to Hide finds nothing left to do.
    list_.reset();
    if (!list) return;
    list->SetActive(false);
    scene().Destroy(*list);
}

void Dropdown::Pick(int index) {
    // Closing first means onValueChanged listeners find the list gone and may open a new one.
    Hide();
    SetValue(index);
}

void Dropdown::Awake() {
    SetValueWithoutNotify(value);
}

void Dropdown::LateUpdate() {
    Selectable::LateUpdate();
    // Picks up direct changes to `value` or `options`, clamping and showing them without raising
    // onValueChanged.
    SetValueWithoutNotify(value);
}

void Dropdown::OnDisable() {
    // The object may be going inactive around the list: leave the list's own flag alone.
    if (SceneObject* list = list_.get()) scene().Destroy(*list);
    // Without this, Show could take the old list for an open one once the dropdown is enabled
    // again.
    list_.reset();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDeselect() {
    Hide();
}

}  // namespace platform
