// What a modal form does to the rest of the program while it runs: as a dialog box
// disables its owner chain, every other window the user could reach is disabled, and
// afterwards each window it disabled, and only those, is enabled again.
#pragma once

#include <windows.h>

#include <vector>

namespace kit {

class ModalLock {
  public:
    // Disables every visible, enabled top-level window of this thread except `modal`,
    // and `mainWindow` even while it is hidden.
    ModalLock(HWND modal, HWND mainWindow);
    ~ModalLock() { Release(); }
    ModalLock(const ModalLock&) = delete;
    ModalLock& operator=(const ModalLock&) = delete;

    // Enables again what the lock disabled (once; the destructor does it otherwise).
    void Release();
    bool Locked(HWND window) const;

  private:
    std::vector<HWND> disabled_;
};

} // namespace kit
