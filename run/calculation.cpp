#include "run/calculation.h"
#include "run/session.h"
#include "run/host.h"
void run_calculation(Session&, Run_Host&) {}
Loss_Result calculate_loss(Session&, Run_Host&) { return {}; }
Loss_Result calculate_height_loss(const Session&) { return {}; }
