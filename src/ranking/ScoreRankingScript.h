#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ranking/ScoreRankingBean.h"
#include "ranking/ScoreRankingEvents.h"

namespace game {

// The local high-score table. Bound to the table's game-over event, it shows itself, opens its
// name field with a countdown, adds the entry under the typed name (or "Player"), rebuilds its
// rows in ranking order and stores the ranking under "RANKING".
//
// Its object hides itself at creation; panels that carry anchors belong on an object above
// it, so that their start-up reset runs at load.
class ScoreRankingScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ScoreRankingScript";
    static void Reflect(platform::TypeBuilder<ScoreRankingScript>& t);

    static constexpr std::string_view kStoreKey = "RANKING";

    int rankingMaxSize = 10;
    platform::Ref<platform::InputField> txtUserName;
    platform::Ref<platform::Text> lblUsernameTimer;
    int inputUsernameTimerSec = 0;
    ScoreRankingCompleteEvent scoreRankingCompleteEvent;
    ScoreRankingAddEvent scoreRankingAddEvent;
    platform::Ref<platform::SceneObject> rankingListContent;
    platform::Ref<platform::SceneObject> rankingRowTemplate;
    platform::Color topColor{1.0f};
    platform::Color playerColor{1.0f};

    void Awake() override;

    void AddScoreRanking(int score, int numCow);
    void OnTxtUserNameEndEdit(const std::string& text);
    void UserScoreTimer();
    void CreateRankingList();
    void LoadRankingList();
    void SaveRankingList();
    void ClearRanking();

    const std::vector<ScoreRankingBean>& records() const { return scoreRankingList; }
    int secondsLeft() const { return _inputUsernameTimerSec; }

private:
    std::string PlayerName() const;

    int currentScore = 0;
    int currentCow = 0;
    int _inputUsernameTimerSec = 0;
    std::vector<ScoreRankingBean> scoreRankingList;
};

}  // namespace game
