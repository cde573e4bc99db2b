#pragma once

namespace saver {

// The whole program: start-up, then the mode the command line asks for.
// Returns the process exit code.
int runScreenSaver(int &argc, char **argv);

} // namespace saver
