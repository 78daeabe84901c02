// A real server dialog on the test display, over a server list of real files in a
// temporary folder, with the main window's current row played by the fixture.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/win/MessageBoxes.h"
#include "tests/support/win/TempFolder.h"
#include "ui/dialogs/uAddServer.h"

namespace stvx::test {

class ServerDialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // An empty file in the temporary folder; its full path.
    std::wstring MakeFile(const std::wstring& name);
    // A server of the list, as the main form keeps it.
    void AddServer(const std::wstring& exe, const std::string& ip, uint16_t port);

    // A click of the button, handled once the dialog's loop runs.
    void PostClick(kit::Button* button);
    // A click of the button, handled now.
    void Click(kit::Button* button);
    // Ticks of the processor boxes, bit i for box i.
    uint32_t Ticks() const;
    void SetTicks(uint32_t ticks);

    // Shows the dialog modally, presses OK once its loop runs and answers every message
    // box with OK; after a box the dialog is cancelled. The modal result; the boxes seen.
    int PressOK(std::vector<SeenBox>& seen);

    TempFolder folder_;
    std::unique_ptr<TfrmAddServer> dialog_;
    int currentRow_ = -1;
};

} // namespace stvx::test
