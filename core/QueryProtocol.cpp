#include "core/QueryProtocol.h"

#include <algorithm>

#include "core/uTypes.h"

namespace stvx {
namespace {

constexpr std::string_view kHeader{"\xFF\xFF\xFF\xFF", 4};
constexpr size_t kAnswerMinSize = 13;
constexpr size_t kTypeOffset = 4;
constexpr char kSourceType = 'I';
constexpr char kGoldSrcType = 'm';
constexpr char kChallengeType = 'A';
constexpr size_t kChallengeMinSize = 9;
constexpr uint8_t kNewestOldProtocol = 46; // GoldSrc protocol numbers up to this are "old"
constexpr char kProxyServerType = 'p';

// The HLTV proxy's own player count and maximum follow its mod block at fixed distances.
struct ProxyNumbers {
    size_t need;      // bytes that must remain, counted from the base
    size_t playersAt; // offsets from the base
    size_t maxAt;
};
constexpr ProxyNumbers kProxyWithoutMod{11, 3, 7}; // base: the mod flag
constexpr ProxyNumbers kProxyWithMod{20, 12, 16};  // base: the byte after the mod strings

// Sequential reader over one datagram. A field may be read only when it begins inside the
// datagram; a string without its zero byte ends at the datagram's end.
class Reader {
  public:
    explicit Reader(std::string_view d, size_t pos) : d_(d), pos_(pos) {}

    bool Skip(size_t size) {
        if (!Inside()) return false;
        pos_ += size;
        return true;
    }
    bool Byte(uint8_t& b) {
        if (!Inside()) return false;
        b = static_cast<uint8_t>(d_[pos_++]);
        return true;
    }
    bool String(std::string_view* s = nullptr) {
        if (!Inside()) return false;
        const size_t zero = d_.find('\0', pos_);
        const size_t end = zero == std::string_view::npos ? d_.size() : zero;
        if (s) *s = d_.substr(pos_, end - pos_);
        pos_ = zero == std::string_view::npos ? d_.size() : zero + 1;
        return true;
    }
    size_t Pos() const { return pos_; }

    // The little-endian signed 32-bit numbers of the proxy part, when enough bytes remain
    // from `base`; the larger of each and the count already read wins.
    void ProxyPart(size_t base, const ProxyNumbers& at, TQueryAnswer& a) const {
        if (base > d_.size() || d_.size() - base < at.need) return;
        a.Players = std::max(a.Players, I32(base + at.playersAt));
        a.MaxPlayers = std::max(a.MaxPlayers, I32(base + at.maxAt));
    }

  private:
    bool Inside() const { return pos_ < d_.size(); }
    int32_t I32(size_t at) const {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(d_[at + i])) << (8 * i);
        return static_cast<int32_t>(v);
    }

    std::string_view d_;
    size_t pos_;
};

bool Counts(Reader& r, TQueryAnswer& a) {
    uint8_t players = 0, maxPlayers = 0;
    if (!r.Byte(players) || !r.Byte(maxPlayers)) return false;
    a.Players = players;
    a.MaxPlayers = maxPlayers;
    return true;
}

std::optional<TQueryAnswer> SourceAnswer(Reader r) {
    TQueryAnswer a;
    a.Kind = pkSource;
    std::string_view map;
    if (!r.Skip(1) || !r.String() || !r.String(&map) || !r.String() || !r.String() || !r.Skip(2))
        return std::nullopt;
    a.Map = map;
    if (!Counts(r, a)) return std::nullopt;
    return a;
}

// The proxy part after the server type 'p': system, password flag and the mod flag, then
// the proxy's own numbers when the datagram is long enough to hold them.
bool ProxyPart(Reader& r, TQueryAnswer& a) {
    uint8_t mod = 0;
    if (!r.Skip(1) || !r.Skip(1) || !r.Byte(mod)) return false;
    if (mod == 0) {
        r.ProxyPart(r.Pos() - 1, kProxyWithoutMod, a);
        return true;
    }
    if (!r.String() || !r.String()) return false;
    r.ProxyPart(r.Pos(), kProxyWithMod, a);
    return true;
}

std::optional<TQueryAnswer> GoldSrcAnswer(Reader r) {
    TQueryAnswer a;
    std::string_view map;
    if (!r.String() || !r.String() || !r.String(&map) || !r.String() || !r.String())
        return std::nullopt;
    a.Map = map;
    uint8_t protocol = 0, serverType = 0;
    if (!Counts(r, a) || !r.Byte(protocol) || !r.Byte(serverType)) return std::nullopt;
    a.Kind = protocol <= kNewestOldProtocol ? pkGoldSrcOld : pkGoldSrcNew;
    if (serverType != kProxyServerType) return a;
    a.Kind = pkHLTV;
    if (!ProxyPart(r, a)) return std::nullopt;
    return a;
}

} // namespace

std::optional<TQueryAnswer> ParseQueryAnswer(std::string_view d) {
    if (d.size() < kAnswerMinSize || !d.starts_with(kHeader)) return std::nullopt;
    const Reader fields(d, kTypeOffset + 1);
    switch (d[kTypeOffset]) {
    case kSourceType:
        return SourceAnswer(fields);
    case kGoldSrcType:
        return GoldSrcAnswer(fields);
    default:
        return std::nullopt;
    }
}

std::optional<TQueryChallenge> ParseChallengeAnswer(std::string_view d) {
    if (d.size() < kChallengeMinSize || !d.starts_with(kHeader) || d[kTypeOffset] != kChallengeType)
        return std::nullopt;
    TQueryChallenge c;
    d.substr(kTypeOffset + 1, c.size()).copy(c.data(), c.size());
    return c;
}

std::string SourceQueryWithChallenge(const TQueryChallenge& challenge) {
    std::string q(SourceQuery);
    q.append(challenge.data(), challenge.size());
    return q;
}

} // namespace stvx
