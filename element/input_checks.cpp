#include "element/input_checks.h"
#include "run/session.h"
#include "run/host.h"
std::string strip_label_prefix(std::string_view l) { return l.size() > 4 ? std::string(l.substr(4)) : std::string(); }
void read_element_inputs(Session& s, Run_Host& h) { for (int n = 1; n <= static_cast<int>(field_definitions(s.selection.group, s.selection.kind).size()); ++n) read_element_field(s, h, n); }
void read_element_field(Session& s, Run_Host& h, int n) { auto& f = s.inputs.field(n); f.text = h.element_field_text(n); f.value = parse_real(f.text, s.state); }
void report_unreadable_field(Calc_State& st, Run_Host&, std::string_view, int) { st.parse_ok = true; st.inputs_ok = false; }
void check_field_value(Calc_State&, Run_Host&, Real, std::string_view, int, std::optional<Real>) {}
void check_element_inputs(Session&, Run_Host&) {}
