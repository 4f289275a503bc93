/*
 * Keeps the last lone touch; other finger counts leave it unchanged.
 */
#include "cameras/TouchHandler.h"

namespace game {

void TouchHandler::UpdateTouchInput() {
    if (platform::Input::touchCount() == 1) touch = platform::Input::GetTouch(0);
}

}  // namespace game
