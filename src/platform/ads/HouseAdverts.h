#pragma once

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace platform {

// One house advert. In `text`, "{0}" stands for the integer stored under `settingKey`; an
// advert with a key that was never stored is skipped (there is no best score to show yet).
struct HouseAdvert {
    static constexpr std::string_view kTypeName = "HouseAdvert";
    static void Reflect(TypeBuilder<HouseAdvert>& t);
    std::string title;
    std::string text;
    std::string settingKey;
};

// The panel that shows house adverts for one placement of the advertising service. Show
// fills the labels with the next advert in turn and activates `panel`; the panel hides itself
// after `showSeconds` of real time (0: until Hide), so it never waits on the player. The
// component sits on an object that stays active; `panel` is the part shown and hidden.
class HouseAdverts : public Component {
public:
    static constexpr std::string_view kTypeName = "HouseAdverts";
    static void Reflect(TypeBuilder<HouseAdverts>& t);

    std::string placement = "default";
    std::vector<HouseAdvert> adverts;
    Ref<SceneObject> panel;
    Ref<Text> titleText;
    Ref<Text> bodyText;
    float showSeconds = 8.0f;

    ~HouseAdverts() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsReady() const;
    // False when not ready.
    bool Show();
    void Hide();
    bool showing() const { return panel && panel->activeSelf(); }

private:
    // Index of the next advert that can be shown, or -1.
    int NextAdvert() const;

    int next_ = 0;
    double hideAt_ = 0.0;
};

}  // namespace platform
