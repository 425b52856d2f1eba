// The windows of the main program, created at start in a fixed order, the
// main window first; afterwards they are only shown and hidden.
#pragma once

void CreerFenetres();
// Frees every window (tests create and free them once per case).
void DetruireFenetres();
