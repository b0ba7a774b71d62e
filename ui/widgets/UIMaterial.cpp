#include "ui/widgets/UIMaterial.h"

namespace game {

REGISTER_ASSET(UIMaterial);

void UIMaterial::Deserialize(platform::JsonReader& /*reader*/) {}

}  // namespace game
