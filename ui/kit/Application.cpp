/*
 * Owns the forms in creation order, the first being the main form, and runs the message loop,
 * which passes keys for dialog forms through IsDialogMessageW. Exceptions that escape a handler go
 * to OnException or to a message box. The outer loop and the nested modal loops share terminated_:
 * a WM_QUIT seen in any loop sets it and is posted again, so each enclosing loop stops too. Run
 * removes the last reposted quit before destroying the forms.
 */
#include "ui/kit/Application.h"

#include <stdexcept>

#include "core/ExceptionReport.h"
#include "ui/kit/Form.h"
#include "ui/kit/MessageBox.h"
#include "win/AnsiText.h"

namespace kit {

Application& Application::Instance() {
    static Application app;
    return app;
}

Application::Application() {
    // The reporter points at this object; the destructor clears it so that no report reaches a
    // destroyed application.
    stvx::SetExceptionReporter([this](const std::exception& e) { HandleException(e); });
}

Application::~Application() {
    stvx::SetExceptionReporter(nullptr);
}

void Application::Adopt(std::unique_ptr<Form> form) {
    Form* raw = form.get();
    // The form is stored before Create, so while the first form creates its components it is
    // already MainForm.
    forms_.push_back(std::move(form));
    raw->Create();
}

bool Application::HandleOneMessage() {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        terminated_ = true;
        // A modal loop passes the quit on to the outer loop.
        PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
        return false;
    }
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root) {
        // The user data is used as a Form only once it matches an owned form, so a window holding
        // other user data is never treated as one.
        auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(root, GWLP_USERDATA));
        for (const auto& f : forms_) {
            if (f.get() == form && form->IsDialog() && IsDialogMessageW(root, &msg)) return true;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void Application::Run() {
    if (Form* main = MainForm(); main && showMainForm_) main->Show();
    while (!terminated_) {
        if (!HandleOneMessage()) break;
    }
    // The quit posted for outer loops has no loop left to read it.
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    DestroyForms();
}

void Application::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

void Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Application::Minimize() {
    // OnMinimize fires once per minimise; Restore only clears the flag.
    if (minimized_) return;
    minimized_ = true;
    if (OnMinimize) OnMinimize();
}

void Application::Restore() {
    minimized_ = false;
}

std::wstring WidenMessage(const char* text) {
    return stvx::WidenAnsi(text);
}

void Application::HandleException(const std::exception& e) {
    const std::wstring text = WidenMessage(e.what());
    if (OnException) {
        OnException(text);
        return;
    }
    Form* main = MainForm();
    // With no main form, the box has no owner.
    ShowMessageBox(main ? main->Handle() : nullptr, text, title_, MB_OK | MB_ICONERROR);
}

void Application::HandleUnknownException() {
    HandleException(std::runtime_error(stvx::kUnknownExceptionText));
}

void Application::DestroyForms() {
    // Last created first, so the main form is destroyed last and its handler sees no
    // dialog that still refers to it.
    while (!forms_.empty()) {
        forms_.back()->Destroy();
        forms_.pop_back();
    }
}

} // namespace kit
