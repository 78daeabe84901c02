// The program's private window messages and its hot-key id, each with the window it goes
// to. All lie in the WM_APP range but one: a second start of an older or newer copy sends
// WM_USER + 1 to the running main window, so that value stays (the main window is no
// dialog, so its other meaning there, DM_SETDEFID, never applies). Timer ids are not listed: every
// form hands them out with its control and menu ids (kit::Form::NextId), so they never collide on
// one window.
#pragma once

#include <windows.h>

namespace stvx {

// To the main window (class "TfrmStavrix.UnicodeClass", caption "Stavrix v2.4"), sent by a
// second start of the program: the running instance shows itself.
inline constexpr UINT kSecondInstanceMessage = WM_USER + 1;

// To a socket's hidden window, posted by Windows Sockets (WSAAsyncSelect): lParam carries
// the network event in its low word and the error in its high word.
inline constexpr UINT kSocketNotifyMessage = WM_APP + 2;

// To the tray icon's window: the notification area's callback for mouse and keyboard.
inline constexpr UINT kTrayIconMessage = WM_APP + 1;

// To the main window, sent by the service thread once the control manager has started
// the service; the window switches itself to service mode. Sent, not posted: the sender
// waits until the GUI thread has made the change.
inline constexpr UINT kServiceStartMessage = WM_APP + 0x5C1;

// The boss key's hot-key id on the main window: the only hot key the program registers.
inline constexpr int kBossHotKeyId = 0xBDE3;

} // namespace stvx
