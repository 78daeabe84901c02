#include "process/ModulePathCache.h"

#include "process/ModulePath.h"

namespace stvx {

TModulePathCache::TModulePathCache(TReader reader, TIdentityReader identity)
    : reader_(reader ? reader : &ReadModulePath),
      identityReader_(identity ? identity : &ReadFileIdentity) {}

std::vector<std::optional<std::wstring>>
TModulePathCache::PathsOf(const std::vector<TProcessRecord>& answer) {
    const std::lock_guard<std::mutex> hold(lock_);
    BeginAnswer();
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
        known.insert_or_assign(record.ProcessID, TKnown{record.CreateTime, std::move(path)});
    }
    known_ = std::move(known);
    return paths;
}

void TModulePathCache::BeginAnswerWithoutPaths() {
    const std::lock_guard<std::mutex> hold(lock_);
    BeginAnswer();
}

void TModulePathCache::BeginAnswer() {
    ++answers_;
    // A record not read in the previous snapshot vouches for nothing any more.
    std::erase_if(sought_, [&](const auto& seen) { return seen.second.Answer + 1 < answers_; });
    if (dropDue_) {
        ++reads_;
        DropKeptIdentities();
    }
}

std::optional<TFileIdentity> TModulePathCache::IdentityOf(const TProcessRecord& process,
                                                          const std::wstring& path, bool* readNow) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (readNow) *readNow = true;
    const auto known = known_.find(process.ProcessID);
    if (known == known_.end() || known->second.CreateTime != process.CreateTime)
        return identityReader_(path);
    // A failed read is kept as well: a file that cannot be opened (gone, or on a share
    // that is away and blocks each open for the system's timeout) is not opened again at
    // every pass. The next drop reads it again.
    if (!known->second.IdentityRead) {
        known->second.Identity = identityReader_(path);
        known->second.IdentityRead = true;
    } else if (readNow) {
        *readNow = false;
    }
    return known->second.Identity;
}

std::optional<TFileIdentity> TModulePathCache::IdentityAfresh(const TProcessRecord& process,
                                                              const std::wstring& path) {
    const std::lock_guard<std::mutex> hold(lock_);
    std::optional<TFileIdentity> identity = identityReader_(path);
    // Read after the last drop like every kept identity, so it may replace the kept one.
    const auto known = known_.find(process.ProcessID);
    if (known != known_.end() && known->second.CreateTime == process.CreateTime) {
        known->second.Identity = identity;
        known->second.IdentityRead = true;
    }
    return identity;
}

TModulePathCache::TSoughtFile TModulePathCache::ReadSought(const std::wstring& upperPath,
                                                           const std::wstring& path) {
    const std::lock_guard<std::mutex> hold(lock_);
    TSoughtFile file{identityReader_(path)};
    ++reads_;
    const auto [seen, isNew] =
        sought_.try_emplace(upperPath, TSeen{file.Identity, reads_, answers_});
    if (!isNew && seen->second.Identity != file.Identity) seen->second = {file.Identity, reads_};
    seen->second.Answer = answers_;
    // A sought file that cannot be opened is compared with nothing: it needs no drop
    // until it opens, and then its record begins anew.
    if (!file.Identity || seen->second.Since <= lastDrop_) return file;
    if (droppedInAnswer_ == answers_) {
        // The kept identities were read in this answer, perhaps before the file changed.
        // Waiting for the file's next lookup would leave them to the lookups before it,
        // and the processes they skip to be read in a pass after that.
        dropDue_ = true;
        return file;
    }
    DropKeptIdentities();
    file.KeptDropped = true;
    return file;
}

void TModulePathCache::DropKeptIdentities() {
    for (auto& [id, known] : known_)
        known.IdentityRead = false;
    lastDrop_ = reads_;
    droppedInAnswer_ = answers_;
    dropDue_ = false;
}

} // namespace stvx
