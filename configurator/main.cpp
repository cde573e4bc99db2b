/*
 * Hands the arguments to the configurator's startup and returns its result as the process's exit
 * code.
 */
#include "configurator/ConfiguratorProgram.h"

int main(int argc, char **argv)
{
    return configurator::ConfiguratorStartup(argc, argv);
}
