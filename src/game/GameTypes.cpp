#include "game/GameTypes.h"

#include "cameras/CollisionHandler.h"
#include "cameras/StandardCamera.h"
#include "devices/PassScript.h"
#include "devices/SensorEndScript.h"
#include "devices/SensorPushScript.h"
#include "devices/SensorStartScript.h"
#include "game/AutoplayScript.h"
#include "game/GameMonitor.h"
#include "game/KeyCommandScript.h"
#include "table/AndroidQuitScript.h"
#include "table/BallCameraScript.h"
#include "table/BallScript.h"
#include "table/ButtonPauseScript.h"
#include "table/FlipperAnimation.h"
#include "table/FlipperScript.h"
#include "table/FlipperTrigger.h"
#include "table/PinballScript.h"
#include "table/PlungerScript.h"
#include "table/UIGameOverScript.h"
#include "table/UILifeScript.h"
#include "table/UIScoreScript.h"

namespace game {

void RegisterGameTypes() {
    using platform::TypeOf;
    TypeOf<PinballScript>();
    TypeOf<BallScript>();
    TypeOf<BallCameraScript>();
    TypeOf<PlungerScript>();
    TypeOf<FlipperScript>();
    TypeOf<FlipperAnimation>();
    TypeOf<FlipperTrigger>();
    TypeOf<UIScoreScript>();
    TypeOf<UILifeScript>();
    TypeOf<ButtonPauseScript>();
    TypeOf<UIGameOverScript>();
    TypeOf<AndroidQuitScript>();
    TypeOf<SensorEndScript>();
    TypeOf<SensorPushScript>();
    TypeOf<SensorStartScript>();
    TypeOf<PassScript>();
    TypeOf<StandardCamera>();
    TypeOf<CollisionHandler>();
    TypeOf<AutoplayScript>();
    TypeOf<GameMonitor>();
    TypeOf<KeyCommandScript>();
}

}  // namespace game
