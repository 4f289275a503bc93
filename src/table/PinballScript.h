/*
 * Holds the state of one table and the calls other components make on it. The counters are public
 * and can be written directly, while the ball list, pause state and tilt flag are private and
 * change through methods. Awake must run before the first unpause, since it records the time scale
 * to restore.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/SceneObject.h"
#include "table/AudioStruct.h"
#include "table/PinballEvents.h"

namespace game {

class BallScript;
class PlungerScript;
class StandardCamera;

// Receives each payment the controller adds.
using ScoreDelegate = std::function<void(int addScoreValue)>;

// The table controller: owns score, balls, ball counter, cows, tilt and pause, and starts and
// ends every game. Sits on the root of the table; devices reach it by upward calls.
class PinballScript : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "PinballScript";
    static void Reflect(platform::TypeBuilder<PinballScript>& t);

    platform::Vector3 initRotation{0.0f};
    platform::Ref<platform::SceneObject> ballParent;
    platform::Ref<platform::SceneObject> ballTemplate;
    platform::Ref<platform::SceneObject> ballStartPosition;
    platform::Ref<StandardCamera> ballCamera;
    platform::Ref<PlungerScript> plungerScript;
    // False makes the flippers read their buttons in place of touches.
    bool isMobile = true;
    int score = 0;
    // Counts up, not down: 1 for the first ball, game over once it exceeds maxLife.
    int life = 0;
    int maxLife = 3;
    // Kept apart from the size of ballList; DestroyAllBall empties the list without changing this,
    // and NewGame sets it to 0 itself.
    int numberOfBallInPlayfield = 0;
    int numCow = 0;
    std::vector<AudioStruct> voices;
    std::shared_ptr<platform::AudioMixerSnapshot> pauseSnapshot;
    std::shared_ptr<platform::AudioMixerSnapshot> unpauseSnapshot;
    PinballStartEvent pinballStartEvent;
    PinballNewGameEvent pinballNewGameEvent;
    PinballGameoverEvent pinballGameoverEvent;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    void AddScore(int addScore);
    // Keeps one listener; a new one replaces it and an empty function stops reporting.
    void SetScoreDelegate(ScoreDelegate listener);
    void NewGame();
    void CreateNewBall(bool extraBall);
    void CreateNewBallAtPosition(platform::SceneObject* tPosition, bool extraBall);
    void CreateExtraBallAtPosition(platform::SceneObject* tPosition);
    void DestroyBall(platform::SceneObject* ball);
    void DestroyAllBall();
    // Not const: the first call past the limit also ends the game. IsNewLifeAvailable makes the
    // same comparison without that effect.
    bool IsGameOver();
    bool IsNewLifeAvailable() const;
    void AddLife();
    void RemoveLife();
    void AddCow(int value);
    bool GetTilt() const;
    void SetTilt(bool value);
    void BallsShake();
    void PlayVoice(const std::string& key);
    void PauseGame();
    void PauseGame(bool value);
    bool IsPause() const;
    void PauseEffects();
    void StartEventImpl();

    // Balls created and not yet removed, in creation order.
    const std::vector<platform::Ref<BallScript>>& balls() const { return ballList; }

private:
    bool _gameOverInvoked = false;
    ScoreDelegate scoreDelegate;
    std::vector<platform::Ref<BallScript>> ballList;
    // True allows BallsShake to push the balls.
    bool _tilt = true;
    float timeScale = 1.0f;
    bool pause = false;
    // While true, PlayVoice stays silent.
    bool pauseEffect = false;
};

}  // namespace game
