#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace platform {

// The score counter facility: a running score and a best score shown in two labels, as
// plain decimal digits. The best score is kept in the stored settings under `bestScoreKey`.
// The first enabled counter in the scene is the one the game talks to.
class ScoreCounter : public Component {
public:
    static constexpr std::string_view kTypeName = "ScoreCounter";
    static void Reflect(TypeBuilder<ScoreCounter>& t);

    int initialScore = 0;
    bool keepBestScore = true;
    bool allowNegative = true;
    std::string bestScoreKey = "sumHS";
    Ref<Text> scoreText;
    Ref<Text> bestScoreText;

    static ScoreCounter* Active();

    // A scene torn down whole deletes its components without OnDisable.
    ~ScoreCounter() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Add(int points);
    void Reset();
    // Keeps the running score as the best one when it is higher.
    void SaveBestScore();
    int score() const { return score_; }
    int bestScore() const { return bestScore_; }

private:
    void ShowScore();
    void ShowBest();

    int score_ = 0;
    int bestScore_ = 0;
};

}  // namespace platform
