/*
 * Reads and writes the panel's keys in the BPanel section of config.ini, and fits a saved window
 * rectangle onto the current screens. Reading goes through platform::IniFile, with each
 * PanelSettings default as the fallback, so a missing key keeps the struct's value. Saving passes
 * each key as text to a KeyWriter. The file-based overloads collect those calls into one
 * IniChanges batch and hand it to KeptIniChanges::write, whose IniWriteResult they return.
 * placeOnScreens falls back on PanelSettings().normalRect; the literals used at the read repeat
 * that same rectangle.
 */
#include "panel/window/PanelSettings.h"

#include "platform/IniFile.h"
#include "platform/LockWait.h"

namespace panel {

namespace {

// The bpanel names are plain ASCII constants, so the Latin-1 conversion gives them unchanged.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

PanelSettings readPanelSettings(const QString &configIni)
{
    const platform::IniFile ini(configIni);
    const QString section = key(bpanel::Section);
    PanelSettings s;
    // The test shows that lookups ignore case ([bpanel], bkcolor). A value such as "12abc" reads
    // as 12, and an empty value reads as the default.
    const auto read = [&](const char *name, int defaultValue) {
        return ini.readProfileInt(section, key(name), defaultValue);
    };
    s.bkColor = read(bpanel::BkColor, s.bkColor);
    s.textColor = read(bpanel::TextColor, s.textColor);
    // Each coordinate falls back on its own, so a file with only WX keeps the other three
    // defaults.
    s.normalRect = QRect(read(bpanel::WX, 530), read(bpanel::WY, 50), read(bpanel::WWidth, 300),
                         read(bpanel::WHeight, 80));
    // Any non-zero value counts as maximized, for example MAXIMIZED=2.
    s.maximized = read(bpanel::Maximized, 0) != 0;
    s.waitInterval = read(bpanel::WaitInterval, s.waitInterval);
    // Zero and negatives become MinimumInterval; a stored 4294967295 reads as -1 and lands here
    // too. Values from 1 to 9 stay as read; only timerPeriod raises them.
    if (s.waitInterval < 1)
        s.waitInterval = MinimumInterval;
    return s;
}

bool savePanelSettings(const KeyWriter &write, int waitInterval, const WindowPlacement &placement)
{
    const QRect &r = placement.normalRect;
    // The write call sits before && ok, so every key is still tried after a failure. Writing ok &&
    // write(...) would short-circuit and skip the remaining keys.
    bool ok = write(key(bpanel::WaitInterval), QString::number(waitInterval));
    ok = write(key(bpanel::WX), QString::number(r.left())) && ok;
    ok = write(key(bpanel::WY), QString::number(r.top())) && ok;
    ok = write(key(bpanel::WHeight), QString::number(r.height())) && ok;
    ok = write(key(bpanel::WWidth), QString::number(r.width())) && ok;
    ok = write(key(bpanel::Maximized), placement.maximized ? QStringLiteral("1") : QStringLiteral("0")) && ok;
    return ok;
}

bool savePanelSettings(const QString &configIni, int waitInterval, const WindowPlacement &placement)
{
    // Nothing is kept from earlier writes, and the wait is LockWait's default. The result is
    // reduced to whether the file was written.
    platform::KeptIniChanges none;
    return savePanelSettings(none, configIni, waitInterval, placement, platform::LockWait()).written();
}

platform::IniWriteResult savePanelSettings(platform::KeptIniChanges &kept, const QString &configIni, int waitInterval,
                                           const WindowPlacement &placement, const platform::LockWait &wait)
{
    // The six keys in one rewrite of the file.
    platform::IniChanges changes;
    const QString section = key(bpanel::Section);
    savePanelSettings(
        [&](const QString &k, const QString &v) {
            changes.setString(section, k, v);
            return true;
        },
        waitInterval, placement);
    return kept.write(configIni, changes, wait);
}

bool writePanelColor(platform::KeptIniChanges &kept, const QString &configIni, const char *name, int winColor)
{
    platform::IniChanges changes;
    // The colour is staged as an integer, and write is called without a LockWait.
    changes.setInteger(key(bpanel::Section), key(name), winColor);
    return kept.write(configIni, changes).written();
}

int timerPeriod(int intervalMs)
{
    // For example, timerPeriod(1) gives 10 and timerPeriod(3000) gives 3000.
    return qMax(intervalMs, MinimumInterval);
}

QRect placeOnScreens(const QRect &saved, const QList<ScreenArea> &screens)
{
    const ScreenArea *home = nullptr;
    // Products of width and height are taken in 64 bits, so large rectangles cannot overflow int.
    // Only a strictly larger overlap replaces home, so on a tie the earlier screen in the list
    // wins.
    qint64 largest = 0;
    for (const ScreenArea &screen : screens) {
        const QRect shared = screen.geometry.intersected(saved);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (!shared.isEmpty() && area > largest) {
            home = &screen;
            largest = area;
        }
    }
    if (!home) {
        // The default place, as a missing setting gives it.
        const QRect fallback = PanelSettings().normalRect;
        // The recursion goes at most one level deep: the fallback either overlaps a screen and is
        // placed, or it equals fallback and is returned as it is. For example, on a single 640x480
        // screen, a rectangle at 5000,100 falls back to 530,50,300,80 and is pulled in to 340,50.
        return saved == fallback ? fallback : placeOnScreens(fallback, screens);
    }
    // A screen whose available area is empty is treated as its whole geometry.
    const QRect &available = home->available.isEmpty() ? home->geometry : home->available;
    // The size is capped first, so each upper bound below is never less than its lower bound, as
    // qBound needs.
    QRect placed(saved.topLeft(), saved.size().boundedTo(available.size()));
    // For example, 3198,1078 300x80 on an available area of 1280,30 1920x1050: x is bounded to
    // 3199-300+1=2900, and y to 1079-80+1=1000.
    placed.moveLeft(qBound(available.left(), placed.left(), available.right() - placed.width() + 1));
    placed.moveTop(qBound(available.top(), placed.top(), available.bottom() - placed.height() + 1));
    return placed;
}

} // namespace panel
