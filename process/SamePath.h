// When two executable paths name the same server.
#pragma once

#include <string>

namespace stvx {

// True when A and B are equal ignoring case (no file is touched then), or when both
// open and report the same volume serial number and file index: a short 8.3 name and
// the long one, or two hard links, are the same path. Missing or unreadable files and
// differing texts give false. Never raises.
bool SamePath(const std::wstring& a, const std::wstring& b);

} // namespace stvx
