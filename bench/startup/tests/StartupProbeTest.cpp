/*
 * Tests peakResidentKb alone and through Probe::measure. The first test grows its own process past
 * 400 MB, starts a small label program on a private Xvfb and expects the peak reported for that
 * program to stay well below the test's own. The second expects a child that has already been
 * reaped to read as 0.
 */
#include "bench/startup/StartupProbe.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A bench that has grown large before it starts a small program must still
// see the small program's own peak: a child's rusage keeps the parent's
// high-water mark across the exec.
TEST(StartupProbe, BareLabelPeakIsItsOwnNotTheBenchs)
{
    // 400 MiB (400 << 20 bytes), with every byte written so that each page becomes resident and
    // the test's VmHWM surely passes 400 MB.
    constexpr size_t Grown = size_t(400) << 20;
    const std::unique_ptr<char[]> ballast(new char[Grown]);
    std::memset(ballast.get(), 1, Grown);
    const double benchMb = double(startup::peakResidentKb(getpid())) / 1024.0;
    ASSERT_GT(benchMb, 400.0);

    const startup::XServer server(640, 480);
    ASSERT_TRUE(server.ok()) << qPrintable(server.error());
    startup::Probe probe(server.display());
    ASSERT_TRUE(probe.ok()) << qPrintable(probe.error());

    QTemporaryDir home;
    // A temporary folder serves as home and runtime folder, so the program reads and writes
    // nothing in the user's own. The display and the xcb platform point it at the private server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.display()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    startup::Launch launch;
    launch.program = QByteArray(LEXAMORE_BARE_LABEL);
    for (const QString &entry : environment.toStringList())
        launch.environment.append(entry.toLocal8Bit());

    // Up to 20 s for the first frame, then 200 ms more before the peak is read.
    const std::optional<startup::StartupTimes> times = probe.measure(launch, 20s, 200ms);
    ASSERT_TRUE(times) << qPrintable(probe.error());
    EXPECT_GT(times->peakMemoryMb, 1.0);
    // A quarter of the test's peak: with the test above 400 MB, the label program must stay under
    // about 100 MB.
    EXPECT_LT(times->peakMemoryMb, benchMb / 4) << "the bench itself holds " << benchMb << " MB";
    // Reading the last byte keeps the buffer in use until after the measurement.
    EXPECT_GT(ballast[Grown - 1], 0);   // the ballast stays until here
}

TEST(StartupProbe, PeakOfAProcessThatIsGoneIsZero)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child was reaped by waitpid, so its /proc entry is gone and the read gives 0.
    EXPECT_EQ(startup::peakResidentKb(child), 0);
}

} // namespace
