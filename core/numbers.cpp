#include "core/numbers.h"
#include "run/calc_state.h"
std::string strip_blanks(std::string_view t) { std::string r; for (char c : t) if (c != ' ') r += c; return r; }
std::string replace_char(std::string_view t, char f, char to) { std::string r(t); for (char& c : r) if (c == f) c = to; return r; }
Parsed_Real parse_real(std::string_view) { return {0, 1}; }
Real parse_real(std::string_view text, Calc_State& s) { auto p = parse_real(text); s.parse_error_position = static_cast<std::int16_t>(p.error_position); if (!p.ok()) s.parse_ok = false; return p.value; }
int digit_count(Real) { return 1; }
std::string format_real(Real, int, int, int) { return "0"; }
Real interpolate_linear(Real x, Real x1, Real x2, Real y1, Real y2) { return y1 + (x - x1) * (y2 - y1) / (x2 - x1); }
std::optional<Real> lookup_table(const Zeta_Table&, Real) { return std::nullopt; }
std::size_t text_length(std::string_view t) { return t.size(); }
std::string text_left(std::string_view t, std::size_t n) { return std::string(t.substr(0, n)); }
