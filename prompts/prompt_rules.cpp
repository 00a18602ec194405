#include "prompts/prompt_rules.h"
const std::array<Roughness_Row, 42> Roughness_Table{};
Entry_Verdict judge_roughness(std::string_view t, Real) { auto p = parse_real(t); return {p.ok(), p.value, {}, {}}; }
Entry_Verdict judge_branch_flow(std::string_view t, Real) { auto p = parse_real(t); return {p.ok(), p.value, {}, {}}; }
