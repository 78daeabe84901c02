#include "process/ModulePathCache.h"

#include "process/ModulePath.h"

namespace stvx {

TModulePathCache::TModulePathCache(TReader Reader, TIdentityReader Identity)
    : reader_(Reader ? Reader : &ReadModulePath),
      identityReader_(Identity ? Identity : &ReadFileIdentity) {}

std::vector<std::optional<std::wstring>>
TModulePathCache::PathsOf(const std::vector<TProcessRecord>& Answer) {
    const std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::optional<std::wstring>> paths;
    paths.reserve(Answer.size());
    // Built anew from this answer alone: whatever is not in it is dropped with the old map.
    std::unordered_map<DWORD, TKnown> known;
    known.reserve(Answer.size());
    for (const TProcessRecord& record : Answer) {
        const auto old = known_.find(record.ProcessID);
        if (old != known_.end() && old->second.CreateTime == record.CreateTime) {
            paths.emplace_back(old->second.Path);
            known.emplace(record.ProcessID, std::move(old->second));
            known_.erase(old);
            continue;
        }
        std::wstring path;
        if (!reader_(record.ProcessID, path)) {
            paths.emplace_back();
            continue;
        }
        paths.emplace_back(path);
        known.insert_or_assign(record.ProcessID, TKnown{record.CreateTime, std::move(path)});
    }
    known_ = std::move(known);
    return paths;
}

std::optional<TFileIdentity> TModulePathCache::IdentityOf(const TProcessRecord& Process,
                                                          const std::wstring& Path) {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto known = known_.find(Process.ProcessID);
    if (known == known_.end() || known->second.CreateTime != Process.CreateTime)
        return identityReader_(Path);
    if (!known->second.IdentityRead) {
        known->second.Identity = identityReader_(Path);
        known->second.IdentityRead = true;
    }
    return known->second.Identity;
}

} // namespace stvx
