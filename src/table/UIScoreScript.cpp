/*
 * Start gives the manager a delegate that passes each payment to OnScore, which feeds the active
 * score counter; PinballNewGame, exposed as an operation, resets that counter.
 */
#include "table/UIScoreScript.h"

#include "platform/score/ScoreCounter.h"
#include "table/PinballScript.h"

namespace game {

TB_REGISTER_TYPE(UIScoreScript);

void UIScoreScript::Reflect(platform::TypeBuilder<UIScoreScript>& t) {
    t.Field("pinballManager", &UIScoreScript::pinballManager)
        .Field("audioSourceAddScore", &UIScoreScript::audioSourceAddScore)
        .Operation("PinballNewGame", &UIScoreScript::PinballNewGame);
}

void UIScoreScript::Start() {
    if (!pinballManager) return;
    // The manager keeps the delegate, so the reference is tested before each call.
    platform::Ref<UIScoreScript> self(this);
    pinballManager->SetScoreDelegate([self](int value) {
        if (self) self->OnScore(value);
    });
}

void UIScoreScript::OnScore(int addScoreValue) {
    if (addScoreValue < 1) return;
    platform::ScoreCounter* counter = platform::ScoreCounter::Active();
    if (counter) counter->Add(addScoreValue);
    if (audioSourceAddScore) audioSourceAddScore->Play();
    // Compared after Add, so this payment counts; a score equal to the best is not saved.
    if (counter && counter->score() > counter->bestScore()) counter->SaveBestScore();
}

void UIScoreScript::PinballNewGame() {
    if (platform::ScoreCounter* counter = platform::ScoreCounter::Active()) counter->Reset();
}

}  // namespace game
