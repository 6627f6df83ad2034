#ifndef BREVANTA_WARMUP_H
#define BREVANTA_WARMUP_H

// Starts, each as early as it may start, the work that the first frame would otherwise wait
// for (warmup.cpp tells what and why in that order). Called first thing in main(), before
// the application object is made, with the command line as main() has it.
void warmUp(int argc, const char* const* argv);

#endif // BREVANTA_WARMUP_H
