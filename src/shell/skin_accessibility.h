#pragma once

// Makes the skin's picture buttons known to screen readers as push buttons, named by their tip,
// whose press action runs the same hover, press and release a mouse click runs. Install once,
// before the main window is shown. The face's times are read out too, and pressing one opens the
// wake-up settings as a click does. The message line is a link whose press opens its message.
void installSkinAccessibility();
