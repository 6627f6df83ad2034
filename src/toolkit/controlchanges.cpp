/*
 * Keeps one unowned listener, null until set; each install replaces the last.
 */
#include "controlchanges.h"

namespace {

ControlChanges* installed = nullptr;

} // namespace

void installControlChanges(ControlChanges* listener)
{
    installed = listener;
}

ControlChanges* controlChanges()
{
    return installed;
}
