// Every window procedure of the program hands an exception that escapes a handler to the
// application's report and goes on: controls on a tab sheet, subclassed controls, and the
// socket component's hidden window, each driven by the real message that runs its handler.
#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/KQUDP.h"
#include "ui/kit/Application.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Form.h"
#include "ui/kit/ListView.h"
#include "ui/kit/Menu.h"
#include "ui/main/TntListViewEx.h"

namespace stvx::test {
namespace {

constexpr wchar_t kFailure[] = L"handler failed";

[[noreturn]] void Fail() {
    throw std::runtime_error("handler failed");
}

// Controls whose handlers run from the sheet's procedure or from a subclass.
class GuardForm : public kit::Form {
  public:
    GuardForm() : kit::Form(L"TfrmGuardTest") {}

    kit::Button* button = nullptr;
    kit::ListView* list = nullptr;
    TTntListViewEx* columns = nullptr;
    kit::Memo* memo = nullptr;
    kit::PopupMenu* popup = nullptr;

  protected:
    void CreateComponents() override {
        SetSize(500, 400);
        auto* pages = Add<kit::PageControl>(L"pages", Handle(), kit::Bounds{0, 0, 480, 360});
        kit::TabSheet* sheet = pages->AddPage(L"sheet", L"Sheet");
        button = Add<kit::Button>(L"button", sheet->Handle(), kit::Bounds{8, 8, 80, 24}, L"OK");
        list = Add<kit::ListView>(L"list", sheet->Handle(), kit::Bounds{8, 40, 200, 100},
                                  kit::ListView::Options{});
        columns = Add<TTntListViewEx>(L"columns", sheet->Handle(), kit::Bounds{8, 150, 300, 100});
        columns->AddColumn(L"Name", 100);
        columns->AddColumn(L"Port", 60);
        memo = Add<kit::Memo>(L"memo", sheet->Handle(), kit::Bounds{220, 40, 200, 100});
        popup = Add<kit::PopupMenu>(L"popup");
        popup->Add(L"copy", L"Copy");
        memo->SetPopupMenu(popup);
    }
};

class GuardedMessages : public testing::Test {
  protected:
    void SetUp() override {
        kit::InitControls();
        kit::Application::Instance().OnException = [this](const std::wstring& text) {
            reports_.push_back(text);
        };
        form_->Create();
    }
    void TearDown() override { kit::Application::Instance().OnException = nullptr; }

    std::vector<std::wstring> reports_;
    std::unique_ptr<GuardForm> form_ = std::make_unique<GuardForm>();
};

// A click on a column title of the header that changes the first column's width meanwhile:
// the header's subclass reports that column on the button's release.
void ResizeFirstColumn(TTntListViewEx& list) {
    const HWND header = ListView_GetHeader(list.Handle());
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    list.SetColumnWidth(0, list.ColumnWidth(0) + 10);
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(GuardedMessages, AnExceptionFromAHandlerIsReportedAndTheNextMessageIsHandledAgain) {
    GuardForm& f = *form_;
    TKQUDP socket; // OnError unassigned: an error notification raises ESocketError
    const struct {
        const char* name;
        std::function<void()> arm; // assigns a handler that throws
        std::function<void()> fire;
        std::wstring reportEnd;
    } cases[] = {
        {"button on a tab sheet", [&] { f.button->OnClick = [](kit::Component*) { Fail(); }; },
         [&] { SendMessageW(f.button->Handle(), BM_CLICK, 0, 0); }, kFailure},
        {"list view on a tab sheet", [&] { f.list->OnDblClick = [](kit::Component*) { Fail(); }; },
         [&] { SendMessageW(f.list->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5)); },
         kFailure},
        {"list view header's subclass",
         [&] {
             f.columns->OnColumnResize = [](kit::Component*, int column) {
                 EXPECT_EQ(column, 0);
                 Fail();
             };
         },
         [&] { ResizeFirstColumn(*f.columns); }, kFailure},
        {"memo's popup subclass", [&] { f.popup->OnPopup = [](kit::Component*) { Fail(); }; },
         [&] {
             SendMessageW(f.memo->Handle(), WM_CONTEXTMENU,
                          reinterpret_cast<WPARAM>(f.memo->Handle()), MAKELPARAM(300, 300));
         },
         kFailure},
        {"socket's hidden window", [] {},
         [&] {
             SendMessageW(socket.WindowHandle(), kSocketNotifyMessage, 0,
                          WSAMAKESELECTREPLY(FD_READ, WSAENETDOWN));
         },
         std::to_wstring(WSAENETDOWN)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        c.arm();
        c.fire();
        c.fire();
        ASSERT_EQ(reports_.size(), 2u);
        for (const std::wstring& report : reports_)
            EXPECT_TRUE(EndsWith(report, c.reportEnd)) << testing::PrintToString(report);
    }
}

} // namespace
} // namespace stvx::test
