// Files in memory for the server list file's code, which may misbehave when read (header
// only, no <windows.h>: the fuzz targets use it too).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/ServerListFileSystem.h"

namespace stvx::test {

// How a file in memory misbehaves when read.
struct FakeReadFault {
    bool unopenable = false;         // exists, but cannot be opened (locked, or gone meanwhile)
    bool noSize = false;             // opens, but its size cannot be taken
    size_t readableBytes = SIZE_MAX; // reads stop there (a bad sector)
    uint64_t claimedSize = 0;        // when not 0: the size reported instead of the real one
};

class FakeReader : public IListFileReader {
  public:
    FakeReader(const std::string& data, const FakeReadFault& fault, size_t& largestRead)
        : data_(data), fault_(fault), largestRead_(largestRead) {}
    std::optional<uint64_t> Size() override {
        if (fault_.noSize) return std::nullopt;
        return fault_.claimedSize ? fault_.claimedSize : data_.size();
    }
    bool ReadExactly(void* buffer, size_t count) override {
        largestRead_ = std::max(largestRead_, count);
        const size_t end = std::min(data_.size(), fault_.readableBytes);
        if (at_ + count > end) return false;
        std::memcpy(buffer, data_.data() + at_, count);
        at_ += count;
        return true;
    }

  private:
    std::string data_;
    FakeReadFault fault_;
    size_t& largestRead_;
    size_t at_ = 0;
};

struct FakeFileSystem : IListFileSystem {
    std::map<std::wstring, std::string> files;
    std::map<std::wstring, FakeReadFault> faults;
    std::set<std::wstring> uncopyable; // KeepCopy fails for these
    bool failWrites = false;
    int replaces = 0;
    size_t largestRead = 0;

    bool FileExists(const std::wstring& path) override { return files.count(path) != 0; }
    std::unique_ptr<IListFileReader> OpenForReading(const std::wstring& path) override {
        if (!files.count(path) || faults[path].unopenable) return nullptr;
        return std::make_unique<FakeReader>(files[path], faults[path], largestRead);
    }
    bool ReplaceWholeFile(const std::wstring& path, const std::string& data) override {
        ++replaces;
        if (failWrites) return false;
        files[path] = data;
        return true;
    }
    bool KeepCopy(const std::wstring& path, const std::wstring& copyPath) override {
        if (!files.count(path) || files.count(copyPath) || uncopyable.count(path)) return false;
        files[copyPath] = files[path];
        return true;
    }
};

} // namespace stvx::test
