// Start-up, the single-instance guard and the one way out of the process.
#pragma once

extern const char* const InstanceMutexName;

void RunProgram();     // the whole program; returns only on the test desktop
void ExitProgram();    // releases the user interface and ends the process with exit code 0
// After the loop: the key and the mutex given up, then ExitProgram.
void FinishProgram();
