/*
 * Program entry: passes the command line to runPanel and returns its result.
 */
#include "panel/PanelProgram.h"

int main(int argc, char **argv)
{
    return runPanel(argc, argv);
}
