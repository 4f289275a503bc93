/*
 * Holds one quality level for the whole process, as an index into a fixed table of presets. Every
 * change goes through SetQualityLevel, which clamps it, so current() can index the table
 * unchecked. Nobody is notified of a change; callers see it when they ask again.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace platform {
namespace {

// Index into levels(), counted from 0: "Good".
constexpr int kDefaultLevel = 3;

int& Level() {
    static int level = kDefaultLevel;
    return level;
}

}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
    // Values are matched to QualityLevel's fields by position, so a field added or moved there
    // must be moved in each row too.
    static const std::vector<QualityLevel> made{
        {"Fastest", 2, true, false, false, false, 0, 0.0f, 0.5f, false, 0, 0, false},
        {"Fast", 2, false, false, false, false, 0, 0.0f, 0.7f, false, 0, 64, false},
        {"Simple", 4, false, false, false, false, 0, 0.0f, 1.0f, true, 0, 64, false},
        {"Good", 4, false, false, true, false, 512, 40.0f, 1.0f, true, 0, 128, true},
        {"Beautiful", 8, false, true, true, true, 1024, 70.0f, 1.0f, true, 0, 128, true},
        {"Fantastic", 8, false, true, true, true, 2048, 150.0f, 1.0f, false, 4, 256, true},
    };
    return made;
}

const std::vector<std::string>& QualitySettings::names() {
    // Built once from the table, so a name's index is its level.
    static const std::vector<std::string> made = [] {
        std::vector<std::string> list;
        for (const QualityLevel& level : levels()) list.push_back(level.name);
        return list;
    }();
    return made;
}

int QualitySettings::GetQualityLevel() {
    return Level();
}

void QualitySettings::SetQualityLevel(int level) {
    // With six levels, 9 becomes 5 and -1 becomes 0.
    Level() = std::clamp(level, 0, static_cast<int>(levels().size()) - 1);
}

void QualitySettings::IncreaseLevel() {
    SetQualityLevel(Level() + 1);
}
void QualitySettings::DecreaseLevel() {
    SetQualityLevel(Level() - 1);
}

const QualityLevel& QualitySettings::current() {
    return levels()[static_cast<std::size_t>(Level())];
}

}  // namespace platform
