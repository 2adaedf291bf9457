#pragma once
// The master lists that screens of several groups read whole: the companies,
// the places of work, the banks and the specialties. Each group's data object
// opens its own dataset over them (declared with tablefields.h); the company
// master cds_cad_emp of the data module is one of them.

namespace zub::master_sql {

inline constexpr const char *kCompanies = "select * from prestador order by r_social";
inline constexpr const char *kPlaces = "select * from local_zub order by loc_local";
inline constexpr const char *kBanks = "select * from cod_banco order by nom_banco";
// The specialties already given as a professional's first specialty.
inline constexpr const char *kSpecialties = "select distinct(especialidade) from medicos   order by especialidade";

} // namespace zub::master_sql
