#pragma once

#include <QIcon>

namespace configurator {

// The tree's check pictures in the configurator's colours: a grey box, with a
// light grey tick for a partly ticked folder and a black one for a ticked item.
// State 0 is never shown and draws as unticked.
QIcon checkPicture(int state);

} // namespace configurator
