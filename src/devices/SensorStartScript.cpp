/*
 * Registers the component; its behaviour sits inline in the header.
 */
#include "devices/SensorStartScript.h"

namespace game {

TB_REGISTER_TYPE(SensorStartScript);

}  // namespace game
