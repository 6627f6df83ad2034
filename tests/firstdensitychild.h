#ifndef BREVANTA_TESTS_FIRSTDENSITYCHILD_H
#define BREVANTA_TESTS_FIRSTDENSITYCHILD_H

// What tst_firstdensity runs as a child on an X server, each printing its findings on one line.
namespace firstdensitychild {

// The density known before Qt starts (0: not known), then the one Qt gives its first screen.
int printRatios(int argc, char** argv);

// The program's own start-up up to its first frame, then the window's density and each decode
// of the board: device width, height, and "ahead" or "at-paint" (on the GUI thread).
int printBoardDecodes(int argc, char** argv);

} // namespace firstdensitychild

#endif // BREVANTA_TESTS_FIRSTDENSITYCHILD_H
