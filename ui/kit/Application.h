// The application object: owns the forms in creation order, runs the message loop
// (and the nested loops of modal forms), and reports exceptions that escape a handler.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class Form;

class Application {
  public:
    static Application& Instance();

    const std::wstring& Title() const { return title_; }
    void SetTitle(std::wstring title) { title_ = std::move(title); }
    HINSTANCE Instance_() const { return GetModuleHandleW(nullptr); }

    // Takes the form, creates its window and components; the first form is the main form.
    template <typename T> T* CreateForm(std::unique_ptr<T> form) {
        T* raw = form.get();
        Adopt(std::move(form));
        return raw;
    }
    Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Whether Run shows the main form when the loop starts.
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool show) { showMainForm_ = show; }

    // Runs the loop until Terminate or WM_QUIT, then destroys the forms, last first.
    void Run();
    // Ends the loop: posts WM_QUIT.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every message waiting now.
    void ProcessMessages();
    // Fetches and dispatches one message; false when WM_QUIT arrived.
    bool HandleOneMessage();

    // Minimised state of the application (the taskbar button goes with the main window).
    bool Minimized() const { return minimized_; }
    // Does nothing when already minimised; otherwise minimises and raises OnMinimize.
    void Minimize();
    void Restore();
    std::function<void()> OnMinimize;

    // Reports an exception that escaped an event handler: its text goes to OnException
    // when set, else to a message box with the title (owned as ShowMessageBox says). The
    // application is the process's exception reporter (core/ExceptionReport.h) from its creation
    // on, so every window procedure's exception ends here, the socket's included.
    void HandleException(const std::exception& e);
    // Reports an exception that is no std::exception.
    void HandleUnknownException();
    // Takes the reports in place of the message box: in service mode the log, where a box
    // would wait unseen (service/ServiceReport.h); in tests, a collector.
    std::function<void(const std::wstring&)> OnException;

    void DestroyForms();

    // The innermost modal form, from its showing until its loop ends, or nullptr.
    // Form::ShowModal enters and leaves.
    Form* TopModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }
    void EnterModal(Form* form) { modalForms_.push_back(form); }
    void LeaveModal() { modalForms_.pop_back(); }

  private:
    Application();
    ~Application();
    void Adopt(std::unique_ptr<Form> form);

    std::wstring title_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<Form*> modalForms_;
    bool showMainForm_ = true;
    bool terminated_ = false;
    bool minimized_ = false;
};

// Converts an exception's 8-bit message for display.
std::wstring WidenMessage(const char* text);

} // namespace kit
