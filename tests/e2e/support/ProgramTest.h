// The fixture of the end-to-end tests that run stvx.exe among fake servers: a program
// folder of its own, the program started in it, and at the end the program ended as at
// log-off, then the fake servers it started told to exit (they run from folders that are
// to be removed).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/ProgramFiles.h"
#include "tests/e2e/support/ProgramFolder.h"

namespace stvx::test {

class ProgramTest : public ::testing::Test {
  protected:
    void TearDown() override;

    // Starts stvx.exe in the program folder.
    void StartProgram();
    bool LogHas(const std::wstring& line, DWORD ms) {
        return WaitForLogLine(folder_.Path(), line, ms);
    }

    ProgramFolder folder_;
    std::unique_ptr<Process> program_;
    // The fake servers' ports: each one that still answers is told to exit at the end.
    std::vector<uint16_t> serverPorts_;
};

// Tells the fake servers on these ports to exit and waits for each to be gone; a port
// where none answers is passed over.
void EndFakeServers(const std::vector<uint16_t>& ports);

} // namespace stvx::test
