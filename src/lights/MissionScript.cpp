#include "lights/MissionScript.h"

namespace game {

TB_REGISTER_TYPE(MissionScript);

}  // namespace game
