/*
 * Runs the high-score table from name entry to stored list. Awake loads the list and builds the
 * rows; AddScoreRanking later remembers the score, shows the object and starts a one-second timer.
 * A finished edit, whether by the player or by the timer running out, arrives in
 * OnTxtUserNameEndEdit, which adds the record. Adding and clearing both go through
 * CreateRankingList, which sorts, rebuilds the rows and saves, so that screen and store stay in
 * step.
 */
#include "ranking/ScoreRankingScript.h"

#include "platform/core/Scene.h"
#include "platform/settings/Settings.h"
#include "ranking/RankingRowHolder.h"
#include "ranking/RankingText.h"

namespace game {

TB_REGISTER_TYPE(ScoreRankingScript);

namespace {
// The same text as the operation registered in Reflect; the timer is started and cancelled by this
// name, so the two must change together.
const platform::Name kUserScoreTimer("UserScoreTimer");
}  // namespace

void ScoreRankingScript::Reflect(platform::TypeBuilder<ScoreRankingScript>& t) {
    t.Field("rankingMaxSize", &ScoreRankingScript::rankingMaxSize)
        .Field("txtUserName", &ScoreRankingScript::txtUserName)
        .Field("lblUsernameTimer", &ScoreRankingScript::lblUsernameTimer)
        .Field("inputUsernameTimerSec", &ScoreRankingScript::inputUsernameTimerSec)
        .Field("scoreRankingCompleteEvent", &ScoreRankingScript::scoreRankingCompleteEvent)
        .Field("scoreRankingAddEvent", &ScoreRankingScript::scoreRankingAddEvent)
        .Field("rankingListContent", &ScoreRankingScript::rankingListContent)
        .Field("rankingRowTemplate", &ScoreRankingScript::rankingRowTemplate)
        .Field("topColor", &ScoreRankingScript::topColor)
        .Field("playerColor", &ScoreRankingScript::playerColor)
        .Operation("AddScoreRanking", &ScoreRankingScript::AddScoreRanking)
        .Operation("OnTxtUserNameEndEdit", &ScoreRankingScript::OnTxtUserNameEndEdit)
        .Operation("UserScoreTimer", &ScoreRankingScript::UserScoreTimer)
        .Operation("CreateRankingList", &ScoreRankingScript::CreateRankingList)
        .Operation("LoadRankingList", &ScoreRankingScript::LoadRankingList)
        .Operation("SaveRankingList", &ScoreRankingScript::SaveRankingList)
        .Operation("ClearRanking", &ScoreRankingScript::ClearRanking);
}

void ScoreRankingScript::Awake() {
    scoreRankingList.clear();
    if (txtUserName) {
        // The listener holds a reference it can test, not a bare this, so an edit that ends after
        // the component is gone does nothing.
        const platform::Ref<ScoreRankingScript> self(this);
        txtUserName->onEndEdit.AddListener([self](std::string text) {
            if (self) self->OnTxtUserNameEndEdit(text);
        });
    }
    object().SetActive(false);
    // Loading must come first: CreateRankingList ends by saving, and with the list still empty it
    // would overwrite the stored ranking.
    LoadRankingList();
    CreateRankingList();
}

void ScoreRankingScript::AddScoreRanking(int score, int numCow) {
    _inputUsernameTimerSec = inputUsernameTimerSec;
    // Stops a countdown still running from an earlier call; two timers would take off two seconds
    // at each tick.
    CancelInvoke(kUserScoreTimer);
    InvokeRepeating(kUserScoreTimer, 1.0f, 1.0f);
    scoreRankingAddEvent.Invoke();
    object().SetActive(true);
    currentScore = score;
    currentCow = numCow;
    if (txtUserName) txtUserName->ActivateInputField();
}

void ScoreRankingScript::UserScoreTimer() {
    _inputUsernameTimerSec -= 1;
    if (lblUsernameTimer) lblUsernameTimer->SetText(std::to_string(_inputUsernameTimerSec));
    // Starting from 3, the label shows 2, 1 and 0, and the third tick ends the edit. The start
    // value must be at least 1 for the count to arrive at 0.
    if (_inputUsernameTimerSec != 0) return;
    CancelInvoke(kUserScoreTimer);
    // Ends an open edit, which adds the entry through the end-of-edit listener.
    if (txtUserName) txtUserName->DeactivateInputField();
}

void ScoreRankingScript::OnTxtUserNameEndEdit(const std::string& text) {
    // The player may finish before the time is up, and the countdown must not go on after that.
    CancelInvoke(kUserScoreTimer);
    // An empty name must not be stored: Parse drops empty fields, so the date would be taken for
    // the name and the line would be misread.
    scoreRankingList.emplace_back(text.empty() ? std::string("Player") : text, currentScore,
                                  currentCow);
    CreateRankingList();
    scoreRankingCompleteEvent.Invoke();
}

// Uses the same fallback as OnTxtUserNameEndEdit, so the name compared in CreateRankingList
// matches the one just recorded.
std::string ScoreRankingScript::PlayerName() const {
    if (!txtUserName || txtUserName->text.empty()) return "Player";
    return txtUserName->text;
}

void ScoreRankingScript::CreateRankingList() {
    if (platform::SceneObject* content = rankingListContent.get()) {
        // Going from the last child down keeps the remaining indices valid, and the test before
        // the decrement suits an unsigned counter.
        for (std::size_t i = content->childCount(); i-- > 0;) {
            platform::SceneObject& row = content->child(i);
            // Hidden at once so the layout skips it until it is removed at the end of the frame.
            row.SetActive(false);
            scene().Destroy(row);
        }
    }
    // Sorting comes before the row limit and the save, so both cut off the lowest scores. The list
    // in memory keeps the records beyond the limit.
    ranking_text::Sort(scoreRankingList);
    const std::string playerName = PlayerName();
    int n = 0;
    for (const ScoreRankingBean& record : scoreRankingList) {
        if (n >= rankingMaxSize) break;
        if (rankingRowTemplate && rankingListContent) {
            platform::SceneObject& row =
                scene().Instantiate(*rankingRowTemplate, rankingListContent.get());
            if (auto* holder = row.GetComponent<RankingRowHolder>()) {
                if (holder->lblData) holder->lblData->SetText(record.Data);
                if (holder->lblNumber) holder->lblNumber->SetText(std::to_string(n + 1));
                if (holder->lblScore) holder->lblScore->SetText(std::to_string(record.ScoreValue));
                if (holder->lblUsername) holder->lblUsername->SetText(record.UserName);
                if (holder->imgCow) holder->imgCow->SetEnabled(record.NumCow > 0);
                // The first row takes topColor even when it is the player's own. Further down,
                // score and name are compared, so an older record with the same pair is coloured
                // as well.
                if (holder->lblNumber) {
                    if (n == 0) {
                        holder->lblNumber->SetColor(topColor);
                    } else if (record.ScoreValue == currentScore && record.UserName == playerName) {
                        holder->lblNumber->SetColor(playerColor);
                    }
                }
            }
            row.SetActive(true);
            row.SetAsLastSibling();
            row.transform().SetLocalScale(platform::Vector3(1.0f));
        }
        ++n;
    }
    SaveRankingList();
}

// Replaces the whole list but leaves the rows as they are; CreateRankingList has to follow to show
// it.
void ScoreRankingScript::LoadRankingList() {
    scoreRankingList = ranking_text::Parse(platform::Settings::GetString(kStoreKey, ""));
}

// Writes the first rankingMaxSize records in their present order, so the list should be sorted
// beforehand, as CreateRankingList does.
void ScoreRankingScript::SaveRankingList() {
    platform::Settings::SetString(kStoreKey,
                                  ranking_text::Format(scoreRankingList, rankingMaxSize));
    platform::Settings::Save();
}

void ScoreRankingScript::ClearRanking() {
    scoreRankingList.clear();
    // With an empty list this removes the rows and stores an empty ranking, so the clearing is
    // permanent.
    CreateRankingList();
}

}  // namespace game
