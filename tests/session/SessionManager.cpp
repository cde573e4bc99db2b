/*
 * Acts as a session manager for tests. It listens for ICE connections through SMlib, accepts one
 * client connection at a time, and sends that client save and die messages. Every protocol
 * callback writes into a shared State record, which the waiting methods poll. Nothing runs on its
 * own: each wait repeatedly calls pump, which polls the sockets and lets ICE dispatch whatever
 * arrived. A test passes address() to the program as SESSION_MANAGER and calls waitForClient
 * first, because saveYourself and die do nothing until a client has connected.
 */
#include "tests/session/SessionManager.h"

#include <QElapsedTimer>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>

#include <cstdlib>
#include <vector>

namespace sessiontest {

// newClient clears the flags for each new client, so they describe only the latest one. The listen
// objects are freed in the destructor.
struct SessionManager::State
{
    int listenCount = 0;
    IceListenObj *listenObjs = nullptr;
    QString address;
    SmsConn client = nullptr;
    IceConn connection = nullptr;
    bool registered = false;
    bool saveDone = false;
    bool closeRequested = false;
    bool closed = false;
};

namespace {

using State = SessionManager::State;

// Accepts every host; it serves both as SmsInitialize's host check and as each listener's
// host-based authentication.
Bool anyHost(char *)
{
    return True;
}

// Gives the client a freshly generated ID and ignores any ID it offered. The generated string is
// freed after the reply.
Status registerClient(SmsConn conn, SmPointer data, char *)
{
    char *id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    static_cast<State *>(data)->registered = true;
    return 1;
}

// Grants every interaction request at once, so a client may show dialogs during a save.
void interactRequest(SmsConn conn, SmPointer, int)
{
    SmsInteract(conn);
}

void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 is granted at once because there is no other client that must finish phase 1.
void phase2Request(SmsConn conn, SmPointer)
{
    SmsSaveYourselfPhase2(conn);
}

void saveYourselfDone(SmsConn, SmPointer data, Bool)
{
    static_cast<State *>(data)->saveDone = true;
}

// Only sets a flag; pump closes the connection after IceProcessMessages has returned.
void closeConnection(SmsConn, SmPointer data, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    static_cast<State *>(data)->closeRequested = true;
}

// The properties are discarded, but each one and the array itself are freed.
void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// Answers every request with an empty property list.
void getProperties(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

// Records the connection as the single client and clears the flags left by any earlier client.
Status newClient(SmsConn conn, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    auto *state = static_cast<State *>(data);
    state->client = conn;
    state->registered = state->saveDone = false;
    state->closeRequested = state->closed = false;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
          | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
          | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
          | SmsGetPropertiesProcMask;
    // Each callback registered here has its bit set in mask, and each receives the State as its
    // data.
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {interactRequest, data};
    callbacks->interact_done = {interactDone, data};
    callbacks->save_yourself_request = {saveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {phase2Request, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {setProperties, data};
    callbacks->delete_properties = {deleteProperties, data};
    callbacks->get_properties = {getProperties, data};
    return 1;
}

// A program that ends without a word is no reason to end the test (the
// library's own handler exits).
void ignoreIoError(IceConn) {}

} // namespace

// If either setup step fails, address() stays empty. The I/O error handler is installed before any
// connection exists.
SessionManager::SessionManager()
    : m_state(std::make_unique<State>())
{
    IceSetIOErrorHandler(&ignoreIoError);
    char error[256] = {};
    if (!SmsInitialize("lexamore-tests", "1.0", newClient, m_state.get(), anyHost, sizeof error, error))
        return;
    if (!IceListenForConnections(&m_state->listenCount, &m_state->listenObjs, sizeof error, error))
        return;
    for (int i = 0; i < m_state->listenCount; ++i)
        IceSetHostBasedAuthProc(m_state->listenObjs[i], anyHost);
    char *ids = IceComposeNetworkIdList(m_state->listenCount, m_state->listenObjs);
    m_state->address = QString::fromLocal8Bit(ids);
    std::free(ids);
}

// Shutdown negotiation is turned off so that closing the connection does not wait on a client that
// may already be gone.
SessionManager::~SessionManager()
{
    if (m_state->client)
        SmsCleanUp(m_state->client);
    if (m_state->connection) {
        IceSetShutdownNegotiation(m_state->connection, False);
        IceCloseConnection(m_state->connection);
    }
    if (m_state->listenObjs)
        IceFreeListenObjs(m_state->listenCount, m_state->listenObjs);
}

QString SessionManager::address() const
{
    return m_state->address;
}

// Waits once for up to timeoutMs and then handles one event: either accepting a connection on a
// listener or processing the client's messages. The listeners come first in fds, so fds.back() is
// the client's entry only while a connection is held.
void SessionManager::pump(int timeoutMs)
{
    std::vector<pollfd> fds;
    for (int i = 0; i < m_state->listenCount; ++i)
        fds.push_back({IceGetListenConnectionNumber(m_state->listenObjs[i]), POLLIN, 0});
    if (m_state->connection)
        fds.push_back({IceConnectionNumber(m_state->connection), POLLIN, 0});
    if (::poll(fds.data(), nfds_t(fds.size()), timeoutMs) <= 0)
        return;
    for (int i = 0; i < m_state->listenCount; ++i) {
        // While a connection is held, further connections stay pending in the listen queue.
        if (!(fds[size_t(i)].revents & POLLIN) || m_state->connection)
            continue;
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(m_state->listenObjs[i], &status);
        if (!connection || status != IceAcceptSuccess)
            continue;
        QElapsedTimer timer;
        timer.start();
        // Runs the ICE setup handshake for up to 5 s, which can hold pump far longer than
        // timeoutMs.
        while (IceConnectionStatus(connection) == IceConnectPending && timer.elapsed() < 5000)
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
                break;
        if (IceConnectionStatus(connection) == IceConnectAccepted)
            m_state->connection = connection;
        else
            IceCloseConnection(connection);
        return;
    }
    if (!m_state->connection || !(fds.back().revents & (POLLIN | POLLHUP | POLLERR)))
        return;
    const IceProcessMessagesStatus status = IceProcessMessages(m_state->connection, nullptr, nullptr);
    // An I/O error or the client's close request tears down both the SM and the ICE connection. It
    // then sets closed, which saveYourself and waitForClose watch.
    if (status == IceProcessMessagesIOError || m_state->closeRequested) {
        if (m_state->client)
            SmsCleanUp(m_state->client);
        m_state->client = nullptr;
        IceSetShutdownNegotiation(m_state->connection, False);
        IceCloseConnection(m_state->connection);
        m_state->connection = nullptr;
        m_state->closed = true;
    }
}

bool SessionManager::waitForClient(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_state->registered && timer.elapsed() < timeoutMs)
        pump(50);
    return m_state->registered;
}

// Asks for both kinds of save, allows any interaction and sets fast to False. The wait ends early
// if the client closes, and false means there is no client, a timeout, or a close without a
// finished save.
bool SessionManager::saveYourself(bool shutdown, int timeoutMs)
{
    if (!m_state->client)
        return false;
    m_state->saveDone = false;
    SmsSaveYourself(m_state->client, SmSaveBoth, shutdown ? True : False, SmInteractStyleAny, False);
    QElapsedTimer timer;
    timer.start();
    while (!m_state->saveDone && !m_state->closed && timer.elapsed() < timeoutMs)
        pump(50);
    return m_state->saveDone;
}

// Only sends Die; the connection remains until pump sees it close, for example during
// waitForClose, or until the destructor runs.
void SessionManager::die()
{
    if (m_state->client)
        SmsDie(m_state->client);
}

bool SessionManager::waitForClose(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_state->closed && timer.elapsed() < timeoutMs)
        pump(20);
    return m_state->closed;
}

} // namespace sessiontest
