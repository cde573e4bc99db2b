#pragma once

#include <QString>
#include <QStringList>

namespace wizard {

// The voice the speech page selects for the stored CurVoice: the voice of that
// whole name (without regard to case), else the first whose name begins with
// it, else the first voice; -1 for an empty list. The whole name comes first so
// that "Voice A" never selects a "Voice A (variant)" listed before it.
int wizardVoiceIndex(const QStringList &voices, const QString &stored);

} // namespace wizard
