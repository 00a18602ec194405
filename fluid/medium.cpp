#include "fluid/medium.h"
#include "run/session.h"
#include "run/host.h"
const Medium_Field_Definition& medium_field(int id) { for (auto& f : Medium_Fields) if (f.id == id) return f; return Medium_Fields[0]; }
void read_medium(Session& s, Run_Host& h) { auto& m = s.medium; m.medium_name = h.medium_field_text(508); m.volume_flow_text = h.medium_field_text(509); m.volume_flow = parse_real(m.volume_flow_text, s.state); m.density_text = h.medium_field_text(510); m.density = parse_real(m.density_text, s.state); m.viscosity_text = h.medium_field_text(511); m.viscosity = parse_real(m.viscosity_text, s.state); }
void check_medium(Session&, Run_Host&) {}
