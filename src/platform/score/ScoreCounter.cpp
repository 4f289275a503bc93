/*
 * Score changes go through Add and Reset, which redraw the score label at once. The best score is
 * read from Settings in Start and changes afterwards only in SaveBestScore, so a running score
 * that passes it shows no new best until that call. Enabled counters share one static list, from
 * which Active picks.
 */
#include "platform/score/ScoreCounter.h"

#include <algorithm>
#include <vector>

#include "platform/settings/Settings.h"

namespace platform {
namespace {
// Kept in order of enabling: a counter disabled and enabled again goes to the back, so Active may
// then return another one.
std::vector<ScoreCounter*>& Enabled() {
    static std::vector<ScoreCounter*> counters;
    return counters;
}
}  // namespace

void ScoreCounter::Reflect(TypeBuilder<ScoreCounter>& t) {
    t.Field("initialScore", &ScoreCounter::initialScore)
        .Field("keepBestScore", &ScoreCounter::keepBestScore)
        .Field("allowNegative", &ScoreCounter::allowNegative)
        .Field("bestScoreKey", &ScoreCounter::bestScoreKey)
        .Field("scoreText", &ScoreCounter::scoreText)
        .Field("bestScoreText", &ScoreCounter::bestScoreText)
        .Operation("Add", &ScoreCounter::Add)
        .Operation("Reset", &ScoreCounter::Reset)
        .Operation("SaveBestScore", &ScoreCounter::SaveBestScore);
}

ScoreCounter* ScoreCounter::Active() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

ScoreCounter::~ScoreCounter() {
    // Without this the list would keep a dangling pointer; after OnDisable it finds nothing to
    // erase.
    std::erase(Enabled(), this);
}

void ScoreCounter::OnEnable() {
    Enabled().push_back(this);
}

void ScoreCounter::OnDisable() {
    std::erase(Enabled(), this);
}

void ScoreCounter::Start() {
    score_ = 0;
    ShowScore();
    // Going through Add applies the allowNegative rule: an initial -5 becomes 0 when negatives are
    // barred.
    if (initialScore != 0) Add(initialScore);
    if (keepBestScore) {
        bestScore_ = Settings::HasKey(bestScoreKey) ? Settings::GetInt(bestScoreKey, 0) : 0;
        ShowBest();
    }
}

void ScoreCounter::Add(int points) {
    score_ += points;
    if (score_ < 0 && !allowNegative) score_ = 0;
    ShowScore();
}

void ScoreCounter::Reset() {
    score_ = 0;
    ShowScore();
}

void ScoreCounter::SaveBestScore() {
    // With no stored best the bar is 0, so a zero or negative score is not kept.
    if (score_ <= bestScore_) return;
    bestScore_ = score_;
    if (!keepBestScore) return;
    // Another game sharing the store may hold a higher best by now; it is never lowered.
    Settings::RaiseInt(bestScoreKey, bestScore_);
    // Settings may already hold more than this counter knew: with a best of 50, a score of 80 and
    // 120 in Settings, the best becomes 120. RaiseInt changes memory only; Settings::Save or Close
    // writes the file.
    bestScore_ = std::max(bestScore_, Settings::GetInt(bestScoreKey, bestScore_));
    ShowBest();
}

void ScoreCounter::ShowScore() {
    if (scoreText) scoreText->SetText(std::to_string(score_));
}

void ScoreCounter::ShowBest() {
    if (bestScoreText) bestScoreText->SetText(std::to_string(bestScore_));
}

}  // namespace platform
