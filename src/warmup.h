#ifndef BREVANTA_WARMUP_H
#define BREVANTA_WARMUP_H

// Starts, as early as each part may start, the work that the first frame would otherwise wait
// for (warmup.cpp tells what and why in that order). Made first thing in main(), before the
// application object; told once the application object is made.
class WarmUp {
public:
    WarmUp();
    void applicationIsUp();
};

#endif // BREVANTA_WARMUP_H
