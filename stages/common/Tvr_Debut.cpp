// First stage of a run: the working copy of the plan, the report header, the
// start time.
#include "stages/common/debut_fin.h"

int main() { return tvr::run_debut(); }
