// Datasets of the users screen.
#include "core/u_dm.h"

namespace zub {

void Tdm::declareUserDataSets() {}

} // namespace zub
