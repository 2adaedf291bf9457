// Datasets of the professionals register and the price tables.
#include "core/u_dm.h"

namespace zub {

void Tdm::declareProfessionalDataSets() {}

} // namespace zub
