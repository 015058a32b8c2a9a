/*
 * Passes the command line to runSolvane and returns its exit code.
 */
#include "shell/startup.h"

int main(int argc, char** argv)
{
    return runSolvane(argc, argv);
}
