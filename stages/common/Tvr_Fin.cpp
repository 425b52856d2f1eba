// Last stage of a run: the closing section of the report, the summary
// "resume" and the total time.
#include "stages/common/debut_fin.h"

int main() { return tvr::run_fin(); }
