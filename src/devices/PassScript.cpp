#include "devices/PassScript.h"

namespace game {

TB_REGISTER_TYPE(PassScript);

}  // namespace game
