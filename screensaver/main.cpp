#include "screensaver/SaverProgram.h"

// Hands the command line to runScreenSaver and returns its exit code.
int main(int argc, char **argv)
{
    return saver::runScreenSaver(argc, argv);
}
