// What the settings reach outside the core: the ini files, the system timer resolution
// and the main window's size and list columns. platform/SettingsStoreWin implements the
// first two with Win32, the main form (ui/main) the third; tests use fakes.
#pragma once

#include <cstdint>
#include <string>

namespace stvx {

// Ini files beside the executable (the settings file and the language files).
// Contract: fileName is relative to the program folder that the implementation was given.
// GUI thread only. Failures are silent: a read gives the default, a write is lost.
class IIniStore {
  public:
    virtual ~IIniStore() = default;

    // The value of [section] key, or `def` when the file, the section or the key is
    // missing. The value is at most 1023 characters long.
    virtual std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& def, const std::wstring& fileName) = 0;

    // Sets [section] key = value, creating the file and the section when needed.
    virtual void WriteString(const std::wstring& section, const std::wstring& key,
                             const std::wstring& value, const std::wstring& fileName) = 0;

    // True when the file exists (a folder of that name does not count).
    virtual bool FileExists(const std::wstring& fileName) = 0;
};

// The system-wide timer resolution in milliseconds (timeBeginPeriod/timeEndPeriod).
// Contract: every Begin is ended by an End with the same value; results are ignored.
class ITimerPeriod {
  public:
    virtual ~ITimerPeriod() = default;
    virtual void BeginPeriod(uint32_t milliseconds) = 0;
    virtual void EndPeriod(uint32_t milliseconds) = 0;
};

// The main window's outer size and the widths of the server list's columns, in pixels.
// Contract: GUI thread. A setter may make the window report a resize at once, whose
// handler stores the size again; that is expected.
class IWindowLayout {
  public:
    virtual ~IWindowLayout() = default;
    virtual int32_t Width() = 0;
    virtual int32_t Height() = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t ColumnWidth(int column) = 0;
    virtual void SetColumnWidth(int column, int32_t width) = 0;
};

} // namespace stvx
