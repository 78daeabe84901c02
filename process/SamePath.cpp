/*
 * Compares the texts first and touches no file then; only when they differ are files opened, the
 * second only if the first was read.
 */
#include "process/SamePath.h"

#include "process/FileIdentity.h"

namespace stvx {

bool SamePath(const std::wstring& first, const std::wstring& second) {
    if (UpperCasePath(first) == UpperCasePath(second)) return true;
    const std::optional<TFileIdentity> a = ReadFileIdentity(first);
    if (!a) return false;
    const std::optional<TFileIdentity> b = ReadFileIdentity(second);
    return b && *a == *b;
}

} // namespace stvx
