#include "platform/SingleInstance.h"

#include <cstdio>
#include <unistd.h>

// Takes the named lock, says what it got, and holds it until it is killed.
int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    platform::SingleInstanceLock lock(QString::fromLocal8Bit(argv[1]));
    switch (lock.state()) {
    case platform::SingleInstanceLock::State::Acquired: std::puts("acquired"); break;
    case platform::SingleInstanceLock::State::AlreadyRunning: std::puts("running"); return 1;
    case platform::SingleInstanceLock::State::Unavailable: std::puts("unavailable"); return 3;
    }
    std::fflush(stdout);
    for (;;)
        ::pause();
}
