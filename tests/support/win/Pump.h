// The test thread's message pump: windows, sockets and timers of the code under test get
// their messages only while a test pumps.
#pragma once

#include <windows.h>

#include <functional>

namespace stvx::test {

// Dispatches the thread's messages until done() holds or timeoutMs have passed; true
// when done() held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Dispatches the thread's messages for about ms milliseconds: for events that must not
// come, or may still follow.
void PumpFor(DWORD ms);

} // namespace stvx::test
