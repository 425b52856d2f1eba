// Tvr_A22: tool words, usual forms, verbs and the selection of frequent forms.
#include <malloc.h>

#include "stages/a/a2/a22_stage.h"
#include "stages/common/stage.h"

int main() {
    // The three passes each build and drop tables of the whole dictionary:
    // memory kept by the allocator is reused by the next pass instead of
    // being given back and faulted in again page by page.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return tvr::run_stage(tvr::stage_info("A22"), a22::work);
}
