// Fakes of the main form's rows, socket and status bar for the query tests.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/QuerySocket.h"
#include "core/ServerRows.h"

namespace stvx::test {

// Fakes that record what the query code does to the main form and the network. FakeRows keeps
// cells in a map keyed by row and column, counts successful writes, and throws from SetCell while
// fail is set. FakeSocket logs each datagram it is asked to send and, in calls, the order of
// close, open and recreate; Recreate moves LocalPort up by one. FakeStatus keeps every text shown,
// oldest first.
struct FakeRows : IServerRows {
    std::map<std::pair<int, int>, std::wstring> cells;
    int writes = 0;
    bool fail = false;
    void SetCell(int row, int column, const std::wstring& text) override {
        if (fail) throw std::runtime_error("row");
        ++writes;
        cells[{row, column}] = text;
    }
    std::wstring Cell(int row, int column) const override {
        const auto it = cells.find({row, column});
        // A cell that was never written reads as an empty string.
        return it == cells.end() ? L"" : it->second;
    }
};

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
