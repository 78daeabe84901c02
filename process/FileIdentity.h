// The two halves of the path-identity rule: the text of a path as the rule compares it,
// and the identity of the file it opens, which every spelling of one file shares (the
// long name and the short 8.3 one, hard links).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace stvx {

// A file's place on its volume. Compared in the order of its fields.
struct TFileIdentity {
    DWORD VolumeSerialNumber = 0;
    DWORD FileIndexLow = 0;
    DWORD FileIndexHigh = 0;

    bool operator==(const TFileIdentity&) const = default;
};

// The identity of the file that path names; nothing when it cannot be opened (missing, a
// folder, no such volume) or its information cannot be read. Opens with no access right
// and every sharing mode, so running executables and files held open by others are read
// too. Never raises.
std::optional<TFileIdentity> ReadFileIdentity(const std::wstring& path);

// The text of path upper-cased as the rule compares texts (CharUpperBuffW).
std::wstring UpperCasePath(std::wstring path);

} // namespace stvx
