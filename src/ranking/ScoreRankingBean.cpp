/*
 * Builds ranking entries. The constructor without a date takes its stamp from Now, which reads the
 * local clock and lets the system language decide the order of day and month. The stamp is fixed
 * text, so a later language change leaves it alone.
 */
#include "ranking/ScoreRankingBean.h"

#include <cstdio>
#include <utility>

#include "platform/core/Application.h"

namespace game {

ScoreRankingBean::ScoreRankingBean(std::string username, int score, int cow)
    : ScoreRankingBean(std::move(username), score, cow, Now()) {}

ScoreRankingBean::ScoreRankingBean(std::string username, int score, int cow, std::string data)
    : UserName(std::move(username)), ScoreValue(score), NumCow(cow), Data(std::move(data)) {}

std::string ScoreRankingBean::DateStamp(bool english, const std::tm& local) {
    const int day = local.tm_mday;
    // std::tm counts months from 0 and years from 1900, so tm_mon 0 prints as 01.
    const int month = local.tm_mon + 1;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", english ? month : day,
                  english ? day : month, local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

std::string ScoreRankingBean::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateStamp(platform::Application::systemLanguage() == "English", local);
}

}  // namespace game
