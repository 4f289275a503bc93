/*
 * Restores the stored quality level at Awake, then compares the current level with the last one
 * seen on every Update, so a change is stored whoever made it.
 */
#include "panels/StoredQualityLevel.h"

#include "platform/render/QualitySettings.h"
#include "platform/settings/Settings.h"

namespace game {

TB_REGISTER_TYPE(StoredQualityLevel);

using platform::QualitySettings;

void StoredQualityLevel::Reflect(platform::TypeBuilder<StoredQualityLevel>& t) {
    t.Field("settingKey", &StoredQualityLevel::settingKey);
}

void StoredQualityLevel::Awake() {
    const int count = static_cast<int>(QualitySettings::names().size());
    const int level = platform::Settings::GetInt(settingKey, -1);
    // With 4 levels, a stored 4 or the missing value -1 leaves the current level alone.
    if (level >= 0 && level < count) QualitySettings::SetQualityLevel(level);
    // Read back so that the first Update sees no change.
    stored_ = QualitySettings::GetQualityLevel();
}

void StoredQualityLevel::Update() {
    const int level = QualitySettings::GetQualityLevel();
    if (level == stored_) return;
    stored_ = level;
    platform::Settings::SetInt(settingKey, level);
}

}  // namespace game
