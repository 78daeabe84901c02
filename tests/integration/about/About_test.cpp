// The About box: its layout and icon, Enter and Escape, and its links through the seam
// that stands for the shell.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/uAbout.h"
#include "ui/kit/Application.h"
#include "ui/kit/Controls.h"
#include "tests/support/win/FormLayout.h"

namespace stvx::test {
namespace {

// The box is the application's one form here, so its loop treats keys as a dialog's.
TfrmAbout& About() {
    static TfrmAbout* about = [] {
        kit::InitControls();
        return kit::Application::Instance().CreateForm(std::make_unique<TfrmAbout>());
    }();
    return *about;
}

class AboutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        about_ = &About();
        about_->OpenLink = [this](const std::string& target) { opened_.push_back(target); };
    }

    TfrmAbout* about_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(AboutTest, CaptionSizeAndTheProgramsIconAt48Pixels) {
    ExpectCaptionAndClientSize(*about_, L"About Stavrix", 402, 162);
    EXPECT_EQ(GetWindowLongPtrW(about_->Handle(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              0);
    ASSERT_NE(about_->imgIcon->Icon(), nullptr) << "MAINICON is linked into the test program";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(about_->imgIcon->Icon(), &info));
    BITMAP color{};
    GetObjectW(info.hbmColor, sizeof(color), &color);
    EXPECT_EQ(color.bmWidth, 48);
    EXPECT_EQ(color.bmHeight, 48);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    for (const wchar_t* name :
         {L"imgIcon", L"lblSummary", L"lblNotice", L"lblWebsite", L"lblUrl", L"btnOk"})
        EXPECT_NE(about_->FindComponent(name), nullptr) << testing::PrintToString(name);
    EXPECT_EQ(about_->lblUrl->Caption(), L"https://stavrix.example.org/");
}

TEST_F(AboutTest, EnterAndEscapeBothEndTheBoxWithOk) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        // Queued now, handled by the box's own loop once it runs.
        PostMessageW(about_->btnOk->Handle(), WM_KEYDOWN, key, 1);
        EXPECT_EQ(about_->ShowModal(), kit::mrOk);
        EXPECT_FALSE(about_->Visible());
    }
}

TEST_F(AboutTest, TheLinksOpenTheWebPageAndTheMailAddress) {
    about_->Show();
    SendMessageW(about_->lblUrl->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(about_->lblUrl->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    about_->lblEmailAddressClick(nullptr);
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://stavrix.example.org/",
                                                 "mailto:stavrix@example.org"}));
    about_->Hide();
}

} // namespace
} // namespace stvx::test
