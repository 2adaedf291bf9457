// Datasets of the registers of companies, payers, banks and places.
#include "core/data/u_dm.h"

namespace zub {

void Tdm::declareCompanyDataSets() {}

} // namespace zub
