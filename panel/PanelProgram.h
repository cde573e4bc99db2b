#pragma once

// The whole run of the panel: its window, the Exit command, and the session's
// end or SIGTERM/SIGHUP, which save everything as Exit does.
int runPanel(int argc, char **argv);
