#pragma once

#include <QString>

#include <memory>

// A session manager of the X session protocol for tests: it listens, lets one
// program at a time register, and sends what a logout sends (save yourself,
// then die), answering what the program asks on the way (a second save phase,
// the user's interaction, its properties). Messages are read while a call
// waits, so a program's start or end may block on them meanwhile.
namespace sessiontest {

class SessionManager
{
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;

    // For the SESSION_MANAGER of the programs started; empty when listening failed.
    QString address() const;

    // Until a program has registered.
    bool waitForClient(int timeoutMs);
    // The save of a logout (or of a checkpoint, without shutdown), any
    // interaction allowed and granted at once; true once the program said
    // it is done.
    bool saveYourself(bool shutdown, int timeoutMs);
    // The session ends.
    void die();
    // Until the program has closed its connection (or ended).
    bool waitForClose(int timeoutMs);

    struct State;

private:
    void pump(int timeoutMs);

    std::unique_ptr<State> m_state;
};

} // namespace sessiontest
