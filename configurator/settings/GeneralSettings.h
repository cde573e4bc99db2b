#pragma once

#include <QString>
#include <QStringList>

// The rules of the General page: what the stored values select, and the
// numbers the spin edits hold.
namespace configurator {

inline constexpr int DelayMin = 1;
inline constexpr int DelayMax = 60;
inline constexpr char DefaultTestText[] = "This is a test text";

// The value brought into min..max (a spin edit shows the nearer bound).
int boundedValue(int value, int min, int max);

// A spin edit's text read as a whole number; min when it is none. The result
// is brought into the range, so a 0 typed and confirmed with Enter is saved
// as the lowest value the edit offers.
int spinValue(const QString &text, int min, int max);

// The voice CurVoice selects: the first whose whole name equals it without
// regard to case, else the first voice; -1 for an empty list.
int voiceIndex(const QStringList &voices, const QString &curVoice);

// The installed families with the stored face added in sorted place when it is
// missing, so that a face this machine lacks is kept, not saved empty.
QStringList fontFamiliesWith(const QStringList &installed, const QString &storedFace);

// The item equal to name without regard to case; -1 when none.
int indexIgnoringCase(const QStringList &items, const QString &name);

} // namespace configurator
