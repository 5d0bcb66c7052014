#pragma once
// A window laid out as a stage (a picture area of fixed size) above a strip of
// controls, on a screen that may be too small for it. When the available
// geometry of the window's screen cannot hold the window, the stage goes into
// a scroll area as large as fits, the strip moves up under it and the window
// shrinks to match: every point of the stage can still be scrolled into view,
// and the stage's own coordinates do not change.

class Form;
class QScrollArea;
class QWidget;

// True when the window, at its present size and with its frame, fits the
// available geometry of its screen. Makes the window's platform window, so
// that its frame is known before it shows.
bool WindowFitsScreen(Form &window);

// Puts `stage` (a child of `window`) into a scroll area at the stage's place,
// as large as the screen leaves, moves `strip` up and left by what the window
// loses and shrinks the window. Called again for the same stage, it takes the
// scroll area it made, sized afresh from the window's size then. Returns the
// scroll area.
QScrollArea *ScrollStageToFit(Form &window, QWidget *stage, QWidget *strip);
