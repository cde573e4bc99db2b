#pragma once

#include "platform/IniFile.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

// Section "BPanel" of config.ini: the panel's own settings, read once at start.
namespace panel {

namespace bpanel {
inline constexpr char Section[] = "BPanel";
inline constexpr char BkColor[] = "bkColor";
inline constexpr char TextColor[] = "TextColor";
inline constexpr char WX[] = "WX";
inline constexpr char WY[] = "WY";
inline constexpr char WWidth[] = "WWidth";
inline constexpr char WHeight[] = "WHeight";
inline constexpr char Maximized[] = "MAXIMIZED";
inline constexpr char WaitInterval[] = "WaitInterval";
} // namespace bpanel

struct PanelSettings
{
    int bkColor = 16711808;     // 0xFF0080, a Windows colour value
    int textColor = 16777215;   // white
    QRect normalRect{530, 50, 300, 80};
    bool maximized = false;
    int waitInterval = 3000;    // milliseconds
};

// The smallest panel: the three tool-bar icons whole, a column for the text.
// A smaller saved size is brought up to it at start.
inline constexpr QSize MinimumSize(80, 64);

inline constexpr int MinimumInterval = 10;   // milliseconds, the shortest timer period

// Profile integers, taken as read (no bounds), but for a WaitInterval below 1,
// which reads as MinimumInterval: the word changes never stop for a negative
// one.
PanelSettings readPanelSettings(const QString &configIni);

struct WindowPlacement
{
    QRect normalRect;
    bool maximized = false;
};

using KeyWriter = std::function<bool(const QString &key, const QString &value)>;

// WaitInterval, WX, WY, WHeight, WWidth, MAXIMIZED in this order, each key on
// its own; every key is tried, false when any write failed.
bool savePanelSettings(const KeyWriter &write, int waitInterval, const WindowPlacement &placement);
// Into config.ini: the same keys in one rewrite of the file.
bool savePanelSettings(const QString &configIni, int waitInterval, const WindowPlacement &placement);
// The same through the changes kept from writes another writer's lock or the
// disk kept out, which go first in that rewrite; the keys are kept in turn
// when the file is still held or refused.
platform::IniWriteResult savePanelSettings(platform::KeptIniChanges &kept, const QString &configIni, int waitInterval,
                                           const WindowPlacement &placement, const platform::LockWait &wait);

// The colour commands write their key at once (kept when another writer
// holds the file's lock or the disk refuses it).
bool writePanelColor(platform::KeptIniChanges &kept, const QString &configIni, const char *key, int winColor);

// The word timer's period: at least MinimumInterval.
int timerPeriod(int intervalMs);

struct ScreenArea
{
    QRect geometry;
    QRect available;   // without the desktop's panels and docks
};

// Where the panel opens: the saved rectangle, brought fully within the
// available area of the screen that holds most of it (in place, and in size
// where it is wider or higher); the default place when it lies on no screen.
// The panel has no title bar and no task-bar entry to bring it back by.
QRect placeOnScreens(const QRect &saved, const QList<ScreenArea> &screens);

} // namespace panel
