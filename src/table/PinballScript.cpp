/*
 * Runs the game from first ball to game over. Start schedules NewGame, which resets the counters
 * and serves a ball; later balls come through CreateNewBallAtPosition, which first asks
 * IsGameOver. That question is also what ends the game, once life has passed maxLife. ballList and
 * numberOfBallInPlayfield are kept side by side, so code that adds or removes balls must look
 * after both. Invoke and BroadcastMessage name methods by string, so renaming one means changing
 * those strings too.
 */
#include "table/PinballScript.h"

#include <algorithm>

#include "cameras/StandardCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "table/BallScript.h"
#include "table/PlungerScript.h"

namespace game {

TB_REGISTER_TYPE(PinballScript);

using platform::Overload;

// PauseGame has two overloads, so a plain member pointer would be ambiguous; Overload picks one by
// its parameter list.
void PinballScript::Reflect(platform::TypeBuilder<PinballScript>& t) {
    t.Field("initRotation", &PinballScript::initRotation)
        .Field("ballParent", &PinballScript::ballParent)
        .Field("ballTemplate", &PinballScript::ballTemplate)
        .Field("ballStartPosition", &PinballScript::ballStartPosition)
        .Field("ballCamera", &PinballScript::ballCamera)
        .Field("plungerScript", &PinballScript::plungerScript)
        .Field("isMobile", &PinballScript::isMobile)
        .Field("score", &PinballScript::score)
        .Field("life", &PinballScript::life)
        .Field("maxLife", &PinballScript::maxLife)
        .Field("numberOfBallInPlayfield", &PinballScript::numberOfBallInPlayfield)
        .Field("numCow", &PinballScript::numCow)
        .Field("voices", &PinballScript::voices)
        .Field("pauseSnapshot", &PinballScript::pauseSnapshot)
        .Field("unpauseSnapshot", &PinballScript::unpauseSnapshot)
        .Field("pinballStartEvent", &PinballScript::pinballStartEvent)
        .Field("pinballNewGameEvent", &PinballScript::pinballNewGameEvent)
        .Field("pinballGameoverEvent", &PinballScript::pinballGameoverEvent)
        .Operation("AddScore", &PinballScript::AddScore)
        .Operation("NewGame", &PinballScript::NewGame)
        .Operation("CreateNewBall", &PinballScript::CreateNewBall)
        .Operation("CreateNewBallAtPosition", &PinballScript::CreateNewBallAtPosition)
        .Operation("CreateExtraBallAtPosition", &PinballScript::CreateExtraBallAtPosition)
        .Operation("DestroyBall", &PinballScript::DestroyBall)
        .Operation("DestroyAllBall", &PinballScript::DestroyAllBall)
        .Operation("IsGameOver", &PinballScript::IsGameOver)
        .Operation("AddLife", &PinballScript::AddLife)
        .Operation("RemoveLife", &PinballScript::RemoveLife)
        .Operation("AddCow", &PinballScript::AddCow)
        .Operation("SetTilt", &PinballScript::SetTilt)
        .Operation("BallsShake", &PinballScript::BallsShake)
        .Operation("PlayVoice", &PinballScript::PlayVoice)
        .Operation("PauseGame", Overload<>(&PinballScript::PauseGame))
        .Operation("PauseGame", Overload<bool>(&PinballScript::PauseGame))
        .Operation("PauseEffects", &PinballScript::PauseEffects)
        .Operation("StartEventImpl", &PinballScript::StartEventImpl);
}

void PinballScript::Awake() {
    ballList.clear();
    // The scale found here is what unpausing restores, so it must be read before anything sets it
    // to 0.
    timeScale = platform::Time::timeScale();
}

void PinballScript::Start() {
    life = 0;
    Invoke("StartEventImpl", 1.0f);
    Invoke("NewGame", 4.0f);
}

void PinballScript::StartEventImpl() {
    pinballStartEvent.Invoke();
}

void PinballScript::AddScore(int addScore) {
    score += addScore;
    // The delegate gets the amount added, not the total, and score already includes it when it
    // runs.
    if (scoreDelegate) scoreDelegate(addScore);
}

void PinballScript::SetScoreDelegate(ScoreDelegate listener) {
    scoreDelegate = std::move(listener);
}

void PinballScript::NewGame() {
    // The flag and life are reset before a ball is made, because CreateNewBall leads to
    // IsGameOver: with life still 4 and maxLife 3 it would make none.
    _gameOverInvoked = false;
    score = 0;
    life = 0;
    numberOfBallInPlayfield = 0;
    numCow = 0;
    DestroyAllBall();
    CreateNewBall(false);
    life += 1;
    object().BroadcastMessage("PinballNewGame", {}, platform::Receiver::NotRequired);
    PlayVoice("newgame");
    pinballNewGameEvent.Invoke();
}

void PinballScript::CreateNewBall(bool extraBall) {
    CreateNewBallAtPosition(ballStartPosition.get(), extraBall);
}

void PinballScript::CreateExtraBallAtPosition(platform::SceneObject* tPosition) {
    CreateNewBallAtPosition(tPosition, true);
}

void PinballScript::CreateNewBallAtPosition(platform::SceneObject* tPosition, bool extraBall) {
    // Not a plain check: past the last life, this request for a ball is what triggers the
    // game-over steps.
    if (IsGameOver()) return;
    if (!ballTemplate || !tPosition) {
        platform::Log::Error("PinballScript cannot create a ball: " +
                             std::string(!ballTemplate ? "no ball template" : "no position"));
        return;
    }
    platform::SceneObject& clone = scene().Instantiate(
        *ballTemplate, tPosition->transform().position(), platform::Quaternion(1, 0, 0, 0));
    if (ballParent) clone.SetParent(ballParent.get(), true);
    BallScript* ball = clone.GetComponent<BallScript>();
    if (ball) ball->extraBall = extraBall;
    if (extraBall) {
        auto* renderer = clone.GetComponent<platform::MeshRenderer>();
        if (platform::Material* material = renderer ? renderer->material() : nullptr) {
            material->SetColor(platform::Color(1.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    if (ballCamera) ballCamera->SetCameraTarget(&clone);
    numberOfBallInPlayfield += 1;
    // ball is null when the clone has no BallScript; the entry is added all the same, so loops
    // over ballList test each one.
    ballList.emplace_back(ball);
}

// Leaves life alone and serves no new ball; the caller decides what losing a ball means.
void PinballScript::DestroyBall(platform::SceneObject* ball) {
    if (!ball) return;
    scene().Destroy(*ball);
    numberOfBallInPlayfield -= 1;
    if (BallScript* script = ball->GetComponent<BallScript>()) {
        auto found = std::find_if(ballList.begin(), ballList.end(),
                                  [script](const auto& ref) { return ref.get() == script; });
        if (found != ballList.end()) ballList.erase(found);
    }
}

void PinballScript::DestroyAllBall() {
    for (const auto& ball : ballList) {
        if (ball) scene().Destroy(ball->object());
    }
    ballList.clear();
}

// With maxLife 3, lives 1 to 3 are played and life 4 ends the game. The first call after that runs
// the ending; later calls only return true until NewGame clears the flag.
bool PinballScript::IsGameOver() {
    if (life <= maxLife) return false;
    if (_gameOverInvoked) return true;
    // Set before the broadcast and the event, so a handler that calls IsGameOver or asks for a
    // ball does not start the ending again.
    _gameOverInvoked = true;
    DestroyAllBall();
    object().BroadcastMessage("PinballGameOver", {}, platform::Receiver::NotRequired);
    PlayVoice("gameover");
    pinballGameoverEvent.Invoke(score, numCow);
    return true;
}

bool PinballScript::IsNewLifeAvailable() const {
    return life <= maxLife;
}
// life counts up towards the limit, so granting one lowers it: going from 3 back to 2 leaves room
// for one more ball.
void PinballScript::AddLife() {
    life -= 1;
}
void PinballScript::RemoveLife() {
    life += 1;
}
void PinballScript::AddCow(int value) {
    numCow += value;
}
bool PinballScript::GetTilt() const {
    return _tilt;
}
void PinballScript::SetTilt(bool value) {
    _tilt = value;
}

void PinballScript::BallsShake() {
    if (!_tilt) return;
    for (const auto& ball : ballList) {
        if (ball) ball->Shake();
    }
}

void PinballScript::PlayVoice(const std::string& key) {
    std::shared_ptr<platform::AudioClip> clip;
    for (const AudioStruct& voice : voices) {
        // The first entry with the key wins, and one without a clip is reported like a missing
        // key.
        if (voice.key == key) {
            clip = voice.audio;
            break;
        }
    }
    if (!clip) {
        platform::Log::Error("Unable to find voice with key:" + key);
        return;
    }
    // Checked after the lookup, so a missing key is logged even when voices are held back.
    if (pauseEffect) return;
    const platform::Camera* camera = platform::Camera::main();
    const platform::Vector3 where =
        camera ? camera->transform().position() : platform::Vector3(0.0f);
    platform::AudioSource::PlayClipAtPoint(clip, where, 1.0f);
}

void PinballScript::PauseGame() {
    PauseGame(!pause);
}

void PinballScript::PauseGame(bool value) {
    pause = value;
    // Update in the flipper and plunger scripts returns early at scale 0, so their input does
    // nothing while paused.
    platform::Time::SetTimeScale(value ? 0.0f : timeScale);
}

bool PinballScript::IsPause() const {
    return pause;
}

void PinballScript::PauseEffects() {
    const auto& snapshot = pauseEffect ? pauseSnapshot : unpauseSnapshot;
    if (snapshot) snapshot->TransitionTo(0.01f);
    pauseEffect = !pauseEffect;
}

void PinballScript::OnApplicationPause(bool) {
    pause = true;
    platform::Time::SetTimeScale(0.0f);
}

void PinballScript::OnApplicationFocus(bool) {
    pause = false;
    platform::Time::SetTimeScale(timeScale);
}

}  // namespace game
