/*
 * Records stay in list order, and SortServerIndex shell-sorts a permutation of their list indices
 * into the SortIndex fields, ordered by CompareServers. FindServerByAddress binary-searches that
 * permutation with the same comparison, so both must order records alike.
 */
#include "core/uTypes.h"

#include <cstring>
#include <stdexcept>

namespace stvx {

std::unique_ptr<TServerList> ServerList;

int TServerList::Add(std::unique_ptr<TServerRecord> record) {
    items_.push_back(std::move(record));
    return Count() - 1;
}

void TServerList::Insert(int index, std::unique_ptr<TServerRecord> record) {
    // index == Count appends; any index outside 0..Count throws.
    if (index < 0 || index > Count()) throw std::out_of_range("TServerList::Insert");
    items_.insert(items_.begin() + index, std::move(record));
}

void TServerList::Delete(int index) {
    Extract(index);
}

std::unique_ptr<TServerRecord> TServerList::Extract(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("TServerList::Extract");
    auto record = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return record;
}

std::unique_ptr<TServerRecord> NewServerRecord() {
    auto record = std::make_unique<TServerRecord>();
    // Zeroing the whole packed record leaves every text field as an empty string.
    std::memset(record.get(), 0, sizeof(TServerRecord));
    record->Restarts = -1;
    return record;
}

std::string IPAddressText(const TServerRecord& record) {
    const char* ip = record.IPAddress;
    // strnlen stops at 16, because an address that fills all 16 bytes has no terminating zero.
    return std::string(ip, strnlen(ip, kIPAddressChars));
}

namespace {
unsigned char FoldAZ(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}
} // namespace

int32_t CompareServerAddress(const std::string& ip, uint16_t port, const TServerRecord* record) {
    const std::string other = IPAddressText(*record);
    const size_t common = std::min(ip.size(), other.size());
    int32_t result = 0;
    // Characters are compared case-folded first, then lengths, then ports: "1.2" sorts before
    // "1.23" because it is shorter.
    for (size_t i = 0; i < common && result == 0; ++i)
        result = int32_t(FoldAZ(ip[i])) - int32_t(FoldAZ(other[i]));
    if (result == 0) result = int32_t(ip.size()) - int32_t(other.size());
    if (result == 0) result = int32_t(port) - int32_t(record->Port);
    return result;
}

int32_t CompareServers(const TServerRecord* a, const TServerRecord* b) {
    return CompareServerAddress(IPAddressText(*a), a->Port, b);
}

void SortServerIndex(TServerList& list) {
    // Sorted in a plain array, then stored: a reference into a packed record could be
    // misaligned.
    std::vector<int32_t> slots(list.Count());
    // Afterwards slots[i] holds the list index of the i-th smallest record.
    ShellSortSlots(
        list.Count(), [&](int32_t i) -> int32_t& { return slots[i]; },
        [&](int32_t a, int32_t b) { return CompareServers(list[a], list[b]) < 0; });
    for (int i = 0; i < list.Count(); ++i)
        list[i]->SortIndex = slots[i];
}

int32_t FindServerByAddress(const TServerList& list, const std::string& ip, uint16_t port) {
    return BinarySearchSlots(
        list.Count(), [&](int32_t i) { return list[i]->SortIndex; },
        [&](int32_t k) { return CompareServerAddress(ip, port, list[k]); });
}

} // namespace stvx
