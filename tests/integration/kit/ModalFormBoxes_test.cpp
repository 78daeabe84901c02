// A message box raised while a modal form runs, from the form's show handler on: the modal
// form owns it, and the main form stays locked behind both.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/win/EnabledLetters.h"
#include "tests/support/win/MessageBoxes.h"
#include "ui/kit/Application.h"
#include "ui/kit/Form.h"
#include "ui/kit/MessageBox.h"

namespace stvx::test {
namespace {

// A form whose show handler the test gives.
class ShowingForm : public kit::Form {
  public:
    explicit ShowingForm(const wchar_t* className) : kit::Form(className) {}
    std::function<void()> onShow;

  protected:
    void FormShow() override {
        if (onShow) onShow();
    }
};

TEST(ModalFormBoxes, ABoxFromTheShowHandlerBelongsToTheModalFormAndTheLockHolds) {
    auto& app = kit::Application::Instance();
    ShowingForm* main = app.CreateForm(std::make_unique<ShowingForm>(L"TfrmBoxesMain"));
    ShowingForm* modal = app.CreateForm(std::make_unique<ShowingForm>(L"TfrmBoxesModal"));
    main->SetCaption(L"Main form");
    modal->SetCaption(L"Modal form");
    main->Show();
    // M(ain form), F (the modal form).
    const auto enabled = [&] {
        return EnabledLetters({{L'M', main->Handle()}, {L'F', modal->Handle()}});
    };
    std::wstring afterBox;
    modal->onShow = [&] {
        // Named as an error report names it: the main form.
        kit::ShowMessageBox(main->Handle(), L"not ready", L"Stavrix", MB_OK | MB_ICONERROR);
        afterBox = enabled();
        modal->SetModalResult(kit::mrOk);
    };
    // Every box of this thread is answered, whoever owns it: a wrongly owned one fails the
    // test instead of waiting for ever.
    const DWORD thread = GetCurrentThreadId();
    std::vector<SeenBox> boxes;
    std::vector<std::wstring> whileShown;
    {
        BoxAnswerer every([thread] { return FindThreadBox(thread); },
                          [&](HWND box) {
                              boxes.push_back(ReadMessageBox(box));
                              whileShown.push_back(enabled());
                              PressButton(box, IDOK);
                          });
        EXPECT_EQ(modal->ShowModal(), kit::mrOk);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, modal->Handle()) << "the box belongs to the modal form";
    EXPECT_EQ(whileShown, std::vector<std::wstring>{L"mf"});
    EXPECT_EQ(afterBox, L"mF") << "the main form stays locked while the modal form runs";
    EXPECT_EQ(enabled(), L"MF");
}

} // namespace
} // namespace stvx::test
