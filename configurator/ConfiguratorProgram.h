#pragma once

namespace configurator {

// The whole program: single copy, store set-up, the window until it closes.
// Returns the process exit code.
int ConfiguratorStartup(int &argc, char **argv);

} // namespace configurator
