// Builds query answer datagrams field by field for the tests.
#pragma once

#include <cstdint>
#include <string>

namespace stvx::test {

class AnswerBytes {
  public:
    AnswerBytes() = default;
    // FF FF FF FF and the type byte.
    static AnswerBytes Typed(char type) { return AnswerBytes().Raw("\xFF\xFF\xFF\xFF").Byte(type); }

    AnswerBytes& Byte(uint8_t b) {
        s_.push_back(static_cast<char>(b));
        return *this;
    }
    AnswerBytes& Byte(char c) { return Byte(static_cast<uint8_t>(c)); }
    AnswerBytes& Str(const std::string& text) { return Raw(text).Byte(uint8_t{0}); }
    AnswerBytes& Raw(const std::string& bytes) {
        s_ += bytes;
        return *this;
    }
    AnswerBytes& I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    AnswerBytes& Zeros(size_t n) { return Raw(std::string(n, '\0')); }
    operator std::string() const { return s_; }
    const std::string& str() const { return s_; }

  private:
    std::string s_;
};

// A Source 'I' answer up to and including the maximum players, then `tail`.
inline std::string SourceAnswerBytes(const std::string& map, uint8_t players, uint8_t maxPlayers,
                                     const std::string& tail = {}) {
    return AnswerBytes::Typed('I')
        .Byte(uint8_t{17})
        .Str("Server")
        .Str(map)
        .Str("cstrike")
        .Str("Counter-Strike")
        .Byte(uint8_t{240})
        .Byte(uint8_t{0})
        .Byte(players)
        .Byte(maxPlayers)
        .Raw(tail);
}

// A GoldSrc 'm' answer from its address field up to the protocol byte.
inline AnswerBytes GoldSrcHead(const std::string& map, uint8_t players, uint8_t maxPlayers,
                               uint8_t protocol) {
    AnswerBytes a = AnswerBytes::Typed('m');
    a.Str("127.0.0.1:27015").Str("Server").Str(map).Str("cstrike").Str("Counter-Strike");
    a.Byte(players).Byte(maxPlayers).Byte(protocol);
    return a;
}

} // namespace stvx::test
