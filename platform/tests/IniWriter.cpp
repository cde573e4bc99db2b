#include "platform/IniFile.h"

#include <QString>

// Another program writing one settings file: sets keys <prefix>1 to <prefix>N
// of section [main], one write each, and exits with 1 when a write failed.
// Usage: ini-writer FILE PREFIX N
int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    platform::IniFile ini(file);
    for (int i = 1; i <= count; ++i) {
        if (!ini.writeString(QStringLiteral("main"), prefix + QString::number(i), QString::number(i)))
            return 1;
    }
    return 0;
}
