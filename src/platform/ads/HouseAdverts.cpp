/*
 * Picks which house advert a panel shows next, fills its labels and hides it again on a timer.
 * Requests arrive through Advertising while the panel is registered: Show asks IsReady, which
 * needs NextAdvert to find a usable entry, then moves next_ past that entry so adverts take turns.
 * Update compares real time with the deadline stored by Show and calls Hide.
 */
#include "platform/ads/HouseAdverts.h"

#include "platform/ads/Advertising.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"

namespace platform {
namespace {
constexpr std::string_view kValueMark = "{0}";

std::string Fill(const HouseAdvert& advert) {
    std::string text = advert.text;
    if (advert.settingKey.empty()) return text;
    const std::string value = std::to_string(Settings::GetInt(advert.settingKey, 0));
    // The search resumes after the inserted value, so inserted text is not scanned again. With 12
    // stored, "{0} of {0}" becomes "12 of 12".
    for (std::size_t at = text.find(kValueMark); at != std::string::npos;
         at = text.find(kValueMark, at + value.size())) {
        text.replace(at, kValueMark.size(), value);
    }
    return text;
}
}  // namespace

void HouseAdvert::Reflect(TypeBuilder<HouseAdvert>& t) {
    t.Field("title", &HouseAdvert::title)
        .Field("text", &HouseAdvert::text)
        .Field("settingKey", &HouseAdvert::settingKey);
}

void HouseAdverts::Reflect(TypeBuilder<HouseAdverts>& t) {
    t.Field("placement", &HouseAdverts::placement)
        .Field("adverts", &HouseAdverts::adverts)
        .Field("panel", &HouseAdverts::panel)
        .Field("titleText", &HouseAdverts::titleText)
        .Field("bodyText", &HouseAdverts::bodyText)
        .Field("showSeconds", &HouseAdverts::showSeconds)
        .Operation("Show", &HouseAdverts::Show)
        .Operation("Hide", &HouseAdverts::Hide);
}

// A scene torn down whole deletes its components without OnDisable.
HouseAdverts::~HouseAdverts() {
    Advertising::Unregister(*this);
}

void HouseAdverts::OnEnable() {
    Advertising::Register(*this);
}

void HouseAdverts::OnDisable() {
    Advertising::Unregister(*this);
}

void HouseAdverts::Update() {
    if (showing() && showSeconds > 0.0f && Time::realtimeSinceStartup() >= hideAt_) Hide();
}

int HouseAdverts::NextAdvert() const {
    const int count = static_cast<int>(adverts.size());
    // Starts at next_ and wraps, trying each entry once: with 3 adverts and next_ at 2 the order
    // is 2, 0, 1. An empty list skips the loop, so the modulo never sees a zero count.
    for (int i = 0; i < count; ++i) {
        const int at = (next_ + i) % count;
        const HouseAdvert& advert = adverts[static_cast<std::size_t>(at)];
        if (advert.text.empty()) continue;
        if (!advert.settingKey.empty() && !Settings::HasKey(advert.settingKey)) continue;
        return at;
    }
    return -1;
}

bool HouseAdverts::IsReady() const {
    return isActiveAndEnabled() && panel && !showing() && NextAdvert() >= 0;
}

bool HouseAdverts::Show() {
    if (!IsReady()) return false;
    const int at = NextAdvert();
    const HouseAdvert& advert = adverts[static_cast<std::size_t>(at)];
    if (titleText) titleText->SetText(advert.title);
    if (bodyText) bodyText->SetText(Fill(advert));
    next_ = (at + 1) % static_cast<int>(adverts.size());
    hideAt_ = Time::realtimeSinceStartup() + showSeconds;
    panel->SetActive(true);
    return true;
}

void HouseAdverts::Hide() {
    // next_ is left alone, so the following Show continues the rotation.
    if (panel) panel->SetActive(false);
}

}  // namespace platform
