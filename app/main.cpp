// Entry point of brindelle.exe.
#include "app/startup.h"

int main()
{
    RunProgram();
    return 0;
}
