#include "process/SamePath.h"

#include "process/FileIdentity.h"

namespace stvx {

bool SamePath(const std::wstring& A, const std::wstring& B) {
    if (UpperCasePath(A) == UpperCasePath(B)) return true;
    const std::optional<TFileIdentity> a = ReadFileIdentity(A);
    if (!a) return false;
    const std::optional<TFileIdentity> b = ReadFileIdentity(B);
    return b && *a == *b;
}

} // namespace stvx
