// The server dialog: a watched server's name, executable, parameter line, priority,
// console visibility and processors. The main window's New Server and Edit Server commands
// fill it, show it modally and, after OK, take its controls and its result fields into a
// record; OK ends the dialog only once the input passed its checks (core/ServerInput.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/kit/CheckGroup.h"
#include "ui/kit/Controls.h"
#include "ui/kit/EditMemo.h"
#include "ui/kit/Form.h"
#include "ui/kit/OpenDialog.h"

namespace stvx {

// What the dialog needs of the main window; the main form fills it in when it is created.
// Contract: GUI thread only. CurrentRow gives the main list's current row (the selected
// row with the lowest index, -1 for none); unset counts as no row.
struct TAddServerHost {
    std::function<int()> CurrentRow;
};
extern TAddServerHost AddServerHost;

// The parameter line a new server starts with.
inline constexpr wchar_t kDefaultServerParams[] =
    L"-game cstrike +servercfgfile server.cfg +maxplayers 32 +map de_dust2 -port 27015 "
    L"-insecure +sv_lan 0 -noipx -console";
inline constexpr wchar_t kDefaultServerName[] = L"n# Server";

class TfrmAddServer : public kit::Form {
  public:
    TfrmAddServer() : kit::Form(L"TfrmAddServer") {}

    // Components, in tab order (each label comes before the control it names).
    kit::Label* lblServerName = nullptr;
    kit::Edit* edtName = nullptr; // at most 31 characters typed
    kit::Label* lblPriority = nullptr;
    kit::ComboBox* cmbPriority = nullptr; // item index = TServerPriority
    kit::CheckBox* cbHideServer = nullptr;
    kit::Label* lblExeFile = nullptr;
    kit::Edit* edtFileName = nullptr; // at most 259 characters typed
    kit::Button* btnBrowse = nullptr;
    kit::Label* lblParams = nullptr;
    kit::EditMemo* edtParams = nullptr;
    kit::Button* btnOK = nullptr;
    kit::Button* btnCancel = nullptr;
    kit::Button* btnProcessAffinity = nullptr;
    kit::CheckGroup* gbProcessAffinity = nullptr; // frames cbCPU0 .. cbCPU31
    kit::OpenDialog* DlgOpen = nullptr;

    // The dialog's state: the processor boxes, the mode it opens in and its results.
    std::array<kit::CheckBox*, 32> CPUBoxes{}; // cbCPU0 .. cbCPU31 by processor number
    uint8_t EditMode = 0;         // 0 new server, 1 edit the current row; set before showing
    std::string IPAddress;        // result: the address from the parameter line (<= 15 chars)
    int32_t Port = 0;             // result: the port from the parameter line, as parsed
    std::wstring Parameters;      // result: the cleaned parameter line (<= 511 chars)
    uint32_t AffinityMask = 0;    // edit mode: set before showing; result: bit i = box i ticked
    bool AffinityVisible = false; // the affinity group is shown

    void btnBrowseClick(kit::Component* sender);
    // Ends the dialog with OK once every check passed; otherwise shows the first failure's
    // message (owned by the dialog) and the dialog stays open with its input unchanged.
    void btnOKClick(kit::Component* sender);
    void btnProcessAffinityClick(kit::Component* sender);
    // Shows or hides the affinity group and sizes the dialog to it.
    void ShowAffinity(bool visible);
    // The affinity button's text without its marker, and a new text for it, shown with the
    // marker of the group's current state (before the text while the group is shown,
    // behind it while hidden).
    std::wstring AffinityButtonText() const;
    void SetAffinityButtonText(const std::wstring& text);

    // The processors the machine has, at most 32: the boxes that can be ticked.
    int ProcessorCount() const { return processorCount_; }

    // Item `priority` (0..2) of the priority list, as the server rows show it.
    std::wstring PriorityName(uint8_t priority) const;

  protected:
    void CreateComponents() override;
    void FormCreate() override;
    void FormShow() override { TntFormShow(); }

  private:
    void CreateServerControls();
    void CreateButtons();
    void CreateAffinityGroup();
    void TntFormShow();
    uint32_t TickedBoxes() const;

    int processorCount_ = 0;
};

extern TfrmAddServer* frmAddServer;

} // namespace stvx
