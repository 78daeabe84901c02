// Reads server-information answers field by field, as the public query formats lay them
// out, so that the tests check each field where a reader expects it.
#pragma once

#include <cstdint>
#include <string>

#include "tests/fixtures/fakeserver/FakeServerClient.h"

namespace stvx::test {

// Sequential reader; any read past the end sets `overrun` and gives zero/empty values.
class AnswerReader {
  public:
    explicit AnswerReader(std::string data, size_t pos = 0) : d_(std::move(data)), pos_(pos) {}

    uint8_t Byte() {
        if (pos_ >= d_.size()) return Overrun();
        return static_cast<uint8_t>(d_[pos_++]);
    }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    int32_t I32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    std::string Str() {
        const size_t zero = d_.find('\0', pos_);
        if (zero == std::string::npos) {
            Overrun();
            return {};
        }
        std::string s = d_.substr(pos_, zero - pos_);
        pos_ = zero + 1;
        return s;
    }
    bool AtEnd() const { return pos_ == d_.size(); }
    bool overrun() const { return overrun_; }
    size_t pos() const { return pos_; }
    size_t left() const { return d_.size() - pos_; }

  private:
    uint8_t Overrun() {
        overrun_ = true;
        pos_ = d_.size();
        return 0;
    }
    std::string d_;
    size_t pos_;
    bool overrun_ = false;
};

inline const std::string kSourceQuery("\xFF\xFF\xFF\xFFTSource Engine Query\0", 25);
inline const std::string kDetailsQuery("\xFF\xFF\xFF\xFF"
                                       "details\0",
                                       12);
inline const std::string kHeader("\xFF\xFF\xFF\xFF", 4);

// True when `query` gets no answer: the server handles datagrams in order, so an answer
// would arrive before the reply to the "FAKE info" sent right after it.
inline bool AnswersNothing(fakesrv::FakeServer& fs, const std::string& query) {
    if (!fs.Info()) return false; // nothing else in flight
    fs.Client().Send(fs.Port(), query);
    fs.Client().Send(fs.Port(), "FAKE info");
    const auto next = fs.Client().Receive(fs.Port());
    return next && next->starts_with("FAKE info\n");
}

} // namespace stvx::test
