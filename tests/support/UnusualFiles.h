#pragma once

#include <QString>

#include <array>

// What may stand where a program expects a file and is none: each must be
// refused or skipped at once, never opened and waited on.
namespace unusual {

enum class Kind { Fifo, Socket, Folder, DeviceLink };

struct Case
{
    const char *name;
    Kind kind;
};

// One row per kind, for tables of cases.
inline constexpr std::array<Case, 4> Cases{{
    {"a FIFO", Kind::Fifo},
    {"a socket", Kind::Socket},
    {"a folder", Kind::Folder},
    {"a link to /dev/zero", Kind::DeviceLink},
}};

// Makes one at path (its folder must exist); false if it could not be made.
bool make(const QString &path, Kind kind);

} // namespace unusual
