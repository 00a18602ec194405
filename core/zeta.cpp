#include "core/zeta.h"
std::optional<Element_Zeta> element_zeta(const Zeta_Inputs&) { return std::nullopt; }
