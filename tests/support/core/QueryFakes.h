// Fakes of the main form's socket and status bar for the query tests; its rows are the
// shared fake (tests/support).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/QuerySocket.h"
#include "tests/support/core/FakeRows.h"

namespace stvx::test {

struct FakeSocket : IQuerySocket {
    struct Sent {
        std::string data, host;
        int port;
        bool operator==(const Sent&) const = default;
    };
    int port = 50000;
    std::vector<Sent> sent;
    std::vector<std::string> calls; // "close", "open", "recreate"
    int LocalPort() const override { return port; }
    void SendText(std::string_view data, const std::string& host, int toPort) override {
        sent.push_back({std::string(data), host, toPort});
    }
    void Close() override { calls.push_back("close"); }
    void Open() override { calls.push_back("open"); }
    void Recreate() override {
        calls.push_back("recreate");
        ++port; // the system picks another port
    }
};

struct FakeStatus : IStatusText {
    std::vector<std::wstring> shown;
    void SetText(const std::wstring& text) override { shown.push_back(text); }
};

} // namespace stvx::test
