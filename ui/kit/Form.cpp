#include "ui/kit/Form.h"

#include <stdexcept>

#include "core/ExceptionReport.h"
#include "ui/kit/Application.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Font.h"
#include "ui/kit/Menu.h"
#include "ui/kit/ModalLock.h"
#include "ui/kit/Timer.h"

namespace kit {
namespace {

// The form on top of the application's modal forms while this lives.
class ModalEntry {
  public:
    explicit ModalEntry(Form* form) { Application::Instance().EnterModal(form); }
    ~ModalEntry() { Application::Instance().LeaveModal(); }
    ModalEntry(const ModalEntry&) = delete;
    ModalEntry& operator=(const ModalEntry&) = delete;
};

} // namespace

Form::Form(std::wstring className) : className_(std::move(className)) {}

Form::~Form() {
    // The components go first: some unregister from the maps below as they go (a menu item
    // from menuItems_), and the members' own order would destroy the maps before them.
    owned_.clear();
    // The window outlives them (it is destroyed last); what it still dispatches while it
    // goes must find no component.
    order_.clear();
    controls_.clear();
    menuItems_.clear();
    timers_.clear();
    mainMenu_ = nullptr;
    defaultButton_ = cancelButton_ = nullptr;
}

void Form::RegisterWindowClass() const {
    const std::wstring name = WindowClassName();
    WNDCLASSEXW wc = {sizeof(wc)};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Form::WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
    wc.hIconSm = wc.hIcon;
    wc.lpszClassName = name.c_str();
    if (!RegisterClassExW(&wc)) throw std::runtime_error("RegisterClassExW failed");
}

void Form::Create() {
    RegisterWindowClass();
    // Dialogs are owned by the main form, so they stay above it and off the taskbar.
    Form* main = Application::Instance().MainForm();
    HWND owner = (main && main != this) ? main->Handle() : nullptr;
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (IsDialog()) style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    HWND hwnd = CreateWindowExW(IsDialog() ? WS_EX_DLGMODALFRAME : 0, WindowClassName().c_str(),
                                L"", style, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, owner, nullptr,
                                GetModuleHandleW(nullptr), this);
    if (!hwnd) throw std::runtime_error("CreateWindowExW failed for a form");
    CreateComponents();
    PutGroupBoxesBehind();
    FormCreate();
}

// A group box frames controls that are its siblings, not its children, and paints only
// its frame: once every control exists, the boxes go to the bottom of the z-order, where
// they clip none of them. (Dialogs have no WS_CLIPCHILDREN, so the form paints the
// background inside the boxes.) Group boxes are no tab stops: the tab order stays.
void Form::PutGroupBoxesBehind() {
    for (Component* c : order_)
        if (c->GetKind() == Kind::GroupBox)
            SetWindowPos(static_cast<Control*>(c)->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::Destroy() {
    if (!hwnd_) return;
    FormDestroy();
    // The menu bar belongs to its component, not to the window that shows it.
    SetMenu(Handle(), nullptr);
    hwnd_.reset();
}

std::wstring Form::Caption() const {
    const int n = GetWindowTextLengthW(Handle());
    std::wstring text(n + 1, L'\0');
    text.resize(GetWindowTextW(Handle(), text.data(), n + 1));
    return text;
}

void Form::SetCaption(const std::wstring& text) {
    SetWindowTextW(Handle(), text.c_str());
}

bool Form::Visible() const {
    return IsWindowVisible(Handle()) != FALSE;
}

void Form::Show() {
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
}

void Form::Hide() {
    ShowWindow(Handle(), SW_HIDE);
}

void Form::Close() {
    if (modal_) {
        if (CloseQuery()) modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    if (Application::Instance().MainForm() == this)
        Application::Instance().Terminate();
    else
        Hide();
}

int Form::ShowModal() {
    // The window that had the activation gets it back afterwards, as a dialog box gives it
    // back to its owner: a form shown from another modal form returns to that one.
    const HWND previous = GetActiveWindow();
    Form* main = Application::Instance().MainForm();
    const HWND mainWindow = main && main != this ? main->Handle() : nullptr;
    // Every other window of the program is disabled while the form runs its own loop;
    // timers and socket notifications go on being dispatched by that loop.
    ModalLock lock(Handle(), mainWindow);
    modal_ = true;
    modalResult_ = mrNone;
    {
        // The boxes shown from now on belong to this form (ui/kit/MessageBox.h), those of
        // its show handler too.
        const ModalEntry entered(this);
        CenterOnScreen();
        Show();
        // The first tab stop takes the keyboard, as in a dialog box.
        if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE)) ::SetFocus(first);
        RunModalLoop();
    }
    modal_ = false;
    // Enabled before this form hides, so that the activation can go back to them.
    const bool mainLocked = lock.Locked(mainWindow);
    lock.Release();
    Hide();
    HWND back = previous != Handle() && IsWindowVisible(previous) ? previous : nullptr;
    if (!back && mainLocked && main->Visible()) back = mainWindow;
    if (back) SetForegroundWindow(back);
    return modalResult_;
}

void Form::RunModalLoop() {
    auto& app = Application::Instance();
    while (modalResult_ == mrNone && !app.Terminated()) {
        if (!app.HandleOneMessage()) break;
    }
}

void Form::SetSize(int width, int height) {
    SetWindowPos(Handle(), nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::Width() const {
    RECT r{};
    GetWindowRect(Handle(), &r);
    return r.right - r.left;
}

int Form::Height() const {
    RECT r{};
    GetWindowRect(Handle(), &r);
    return r.bottom - r.top;
}

void Form::CenterOnScreen() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int w = Width(), h = Height();
    const int x = work.left + ((work.right - work.left) - w) / 2;
    const int y = work.top + ((work.bottom - work.top) - h) / 2;
    SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Component* Form::FindComponent(const std::wstring& name) const {
    for (Component* c : order_)
        if (c->Name() == name) return c;
    return nullptr;
}

HFONT Form::Font() const {
    return UiFont();
}

void Form::SetMainMenu(MainMenu* menu) {
    mainMenu_ = menu;
    SetMenu(Handle(), menu ? menu->Handle() : nullptr);
}

LRESULT Form::Relay(UINT msg, WPARAM wp, LPARAM lp) {
    return Dispatch(msg, wp, lp);
}

void Form::LayoutChildren(HWND parent) {
    RECT rc{};
    GetClientRect(parent, &rc);
    for (auto& [hwnd, control] : controls_)
        if (control->ParentHandle() == parent) control->ApplyAnchors(rc.right, rc.bottom);
}

bool Form::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

void Form::OnCommand(WPARAM wp, LPARAM lp) {
    if (lp == 0) { // a menu item
        auto it = menuItems_.find(LOWORD(wp));
        if (it != menuItems_.end()) it->second->Click();
        return;
    }
    auto it = controls_.find(reinterpret_cast<HWND>(lp));
    if (it != controls_.end()) it->second->Command(HIWORD(wp));
}

void Form::OnMenuOpen(HMENU menu) {
    for (const auto& [id, item] : menuItems_) {
        if (item->SubMenu() != menu) continue;
        item->Click();
        return;
    }
}

LRESULT Form::OnNotify(NMHDR* hdr) {
    auto it = controls_.find(hdr->hwndFrom);
    if (it == controls_.end()) return 0;
    LRESULT result = 0;
    it->second->Notify(hdr, result);
    return result;
}

LRESULT Form::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    HWND hwnd = Handle();
    LRESULT result = 0;
    if (HandleMessage(msg, wp, lp, result)) return result;
    switch (msg) {
    // IsDialogMessage asks a form for its default button (Enter) and sends IDCANCEL for
    // Escape, as it would to a dialog box.
    case DM_GETDEFID:
        if (defaultButton_) return MAKELRESULT(GetDlgCtrlID(defaultButton_->Handle()), DC_HASDEFID);
        break;
    case WM_COMMAND:
        if (lp == 0 && LOWORD(wp) == IDCANCEL && cancelButton_) {
            cancelButton_->Click();
            return 0;
        }
        OnCommand(wp, lp);
        return 0;
    case WM_NOTIFY:
        return OnNotify(reinterpret_cast<NMHDR*>(lp));
    case WM_CTLCOLORSTATIC: {
        auto it = controls_.find(reinterpret_cast<HWND>(lp));
        if (it == controls_.end()) break;
        if (HBRUSH brush = it->second->ColorFor(reinterpret_cast<HDC>(wp)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    }
    case WM_INITMENUPOPUP:
        // A submenu's OnClick runs each time it opens, before its items are shown, so
        // that it can set them up (not for the window menu).
        if (!HIWORD(lp)) OnMenuOpen(reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_TIMER: {
        auto it = timers_.find(wp);
        if (it != timers_.end()) it->second->Tick();
        return 0;
    }
    case WM_SIZE:
        if (wp != SIZE_MINIMIZED) {
            LayoutChildren(hwnd);
            FormResize();
        }
        return 0;
    case WM_SHOWWINDOW:
        if (lp == 0) wp ? FormShow() : FormHide();
        break;
    case WM_GETMINMAXINFO:
        if (minWidth_ > 0) reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize.x = minWidth_;
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Form::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        form->hwnd_.reset(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY && form) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->hwnd_.release();
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (!form || !form->Handle()) return DefWindowProcW(hwnd, msg, wp, lp);
    return stvx::CallReportingErrors([&] { return form->Dispatch(msg, wp, lp); });
}

} // namespace kit
