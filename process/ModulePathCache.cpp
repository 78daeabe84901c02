#include "process/ModulePathCache.h"

#include "process/ModulePath.h"

namespace stvx {

namespace {

// A sought file not read in this many answers is forgotten: the list's servers are
// sought at every check pass, a renamed or deleted server's path not any more. Seeking
// it again later only costs reading the processes' files once.
constexpr uint64_t kSoughtKeptAnswers = 16;

} // namespace

TModulePathCache::TModulePathCache(TReader reader, TIdentityReader identity)
    : reader_(reader ? reader : &ReadModulePath),
      identityReader_(identity ? identity : &ReadFileIdentity) {}

std::vector<std::optional<std::wstring>>
TModulePathCache::PathsOf(const std::vector<TProcessRecord>& answer) {
    const std::lock_guard<std::mutex> hold(lock_);
    ++answers_;
    std::erase_if(sought_, [&](const auto& seen) {
        return seen.second.Answer + kSoughtKeptAnswers < answers_;
    });
    std::vector<std::optional<std::wstring>> paths;
    paths.reserve(answer.size());
    // Built anew from this answer alone: whatever is not in it is dropped with the old map.
    std::unordered_map<DWORD, TKnown> known;
    known.reserve(answer.size());
    for (const TProcessRecord& record : answer) {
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
        known.insert_or_assign(record.ProcessID, TKnown{record.CreateTime, std::move(path), {}});
    }
    known_ = std::move(known);
    return paths;
}

std::optional<TFileIdentity> TModulePathCache::IdentityOf(const TProcessRecord& process,
                                                          const std::wstring& path) {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto known = known_.find(process.ProcessID);
    if (known == known_.end() || known->second.CreateTime != process.CreateTime)
        return identityReader_(path);
    if (!known->second.Identity) known->second.Identity = identityReader_(path);
    return known->second.Identity;
}

TModulePathCache::TSoughtFile TModulePathCache::ReadSought(const std::wstring& upperPath,
                                                           const std::wstring& path) {
    const std::lock_guard<std::mutex> hold(lock_);
    TSoughtFile file{identityReader_(path)};
    const auto seen = sought_.find(upperPath);
    const bool same = seen != sought_.end() && seen->second.Identity == file.Identity;
    if (!same && droppedInAnswer_ != answers_) {
        DropKeptIdentities();
        droppedInAnswer_ = answers_;
        file.KeptDropped = true;
    }
    sought_.insert_or_assign(upperPath, TSeen{file.Identity, answers_});
    return file;
}

void TModulePathCache::DropKeptIdentities() {
    for (auto& [id, known] : known_)
        known.Identity.reset();
}

} // namespace stvx
