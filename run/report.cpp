#include "run/report.h"
#include "run/session.h"
std::string build_report(const Session&, const Loss_Result&) { return {}; }
std::string build_height_report(const Session&, const Loss_Result&) { return {}; }
