#include "tests/support/UnusualFiles.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace unusual {

namespace {

// The socket's file stays when the socket is closed; no program can open it.
bool makeSocket(const QByteArray &name)
{
    sockaddr_un address{};
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

} // namespace

bool make(const QString &path, Kind kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Kind::Socket:
        return makeSocket(name);
    case Kind::Folder:
        return QDir().mkdir(path);
    case Kind::DeviceLink:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return false;
}

} // namespace unusual
