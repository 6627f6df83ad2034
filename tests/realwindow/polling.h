#ifndef BREVANTA_TESTS_REALWINDOW_POLLING_H
#define BREVANTA_TESTS_REALWINDOW_POLLING_H

#include <functional>

// Polls until the condition holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

#endif // BREVANTA_TESTS_REALWINDOW_POLLING_H
