// Datasets of the users screen.
#include "core/data/u_dm.h"

namespace zub {

void Tdm::declareUserDataSets() {}

} // namespace zub
