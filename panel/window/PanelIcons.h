#pragma once

#include <QIcon>

// The panel's 16x16 pictures, drawn by the panel itself.
namespace panel::icons {

QIcon learned();        // a page with a red check mark in a box
QIcon next();           // a green square with a white arrow to the right
QIcon say();            // a grey loudspeaker
QIcon colors();         // a window with six colour swatches
QIcon configurator();   // a grey window with a yellow gear
QIcon builder();        // coloured books
QIcon homePage();       // a green house
QIcon mail();           // an envelope
QIcon about();          // an "i" in a speech bubble
QIcon exit();           // a red circle with a white cross
// The program's icon: the installed theme icon, else a picture of our own.
QIcon program();

} // namespace panel::icons
