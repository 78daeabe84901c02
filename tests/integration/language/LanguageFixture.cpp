/*
 * Builds the program's forms once for the whole test program and lists every text of six forms
 * that a language file can replace, each with a function that reads it live. LanguageTest gives
 * each test its own program folder: SetUp saves AppDir, points it at a temporary folder with a
 * Languages folder inside, and TearDown clears the server rows and restores AppDir. The file
 * helpers write, copy and read language files through the Windows profile functions in that
 * folder. AddRows keeps stvx::ServerList and the server list view in step, one record and one row
 * per entry.
 */
#include "tests/integration/language/LanguageFixture.h"

#include <windows.h>

#include <memory>

#include "core/AppDir.h"
#include "core/RecordText.h"
#include "core/ServerRows.h"
#include "core/uTypes.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/integration/taskschedule/TaskScheduleFixture.h"
#include "tests/support/win/ProgramState.h"
#include "ui/dialogs/uAbout.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/kit/ListView.h"
#include "ui/kit/OpenDialog.h"
#include "ui/main/LangMenuItem.h"

namespace stvx::test {

stvx::TfrmStavrix& Forms() {
    // A function-local static runs its initializer once, so later calls return the same main form.
    // The add-server and about forms are created here; Options() and List() are called only for
    // their effect, and their results are dropped.
    static stvx::TfrmStavrix* main = [] {
        auto& app = kit::Application::Instance();
        stvx::TfrmStavrix* form = &Form();
        stvx::frmAddServer = app.CreateForm(std::make_unique<stvx::TfrmAddServer>());
        stvx::frmAbout = app.CreateForm(std::make_unique<stvx::TfrmAbout>());
        Options();
        List();
        return form;
    }();
    return *main;
}

namespace {

// True for the two lists named here, for main and popup menus, and for language menu items. These
// texts are left out of the list.
bool Untranslated(const kit::Component& c) {
    static const std::wstring lists[] = {L"cmbBoostLevel", L"cmbDayOfTheWeek"};
    for (const std::wstring& name : lists)
        if (c.Name() == name) return true;
    return c.GetKind() == kit::Kind::MainMenu || c.GetKind() == kit::Kind::PopupMenu ||
           dynamic_cast<const stvx::TLangMenuItem*>(&c) != nullptr;
}

// Only the first matching branch runs, so each component gives one kind of text. A combo with
// three items gives "name.Items[0]" through "name.Items[2]", and a list view gives one
// ".Column[i].Caption" for each column. Each reader captures the component and reads it when
// called, so it sees whatever ApplyLanguage set afterwards.
void AddComponentTexts(kit::Component* c, std::vector<TFormText>& texts) {
    const std::wstring& name = c->Name();
    if (auto* combo = dynamic_cast<kit::ComboBox*>(c)) {
        for (int i = 0; i < combo->Count(); ++i)
            texts.push_back({name + L".Items[" + std::to_wstring(i) + L"]",
                             [combo, i] { return combo->Item(i); }});
    } else if (auto* list = dynamic_cast<kit::ListView*>(c)) {
        for (int i = 0; i < list->ColumnCount(); ++i)
            texts.push_back({name + L".Column[" + std::to_wstring(i) + L"].Caption",
                             [list, i] { return list->ColumnCaption(i); }});
    } else if (auto* dialog = dynamic_cast<kit::OpenDialog*>(c)) {
        texts.push_back({name + L".Filter", [dialog] { return dialog->Filter; }});
    } else if (c == stvx::frmAddServer->btnProcessAffinity) {
        texts.push_back({name + L".Caption", [] {
                             const std::wstring caption =
                                 stvx::frmAddServer->btnProcessAffinity->Caption();
                             // Drops the last two characters, the space and the marker, so
                             // "&Zuordnung »" reads "&Zuordnung".
                             return caption.substr(0, caption.size() - 2); // group hidden
                         }});
    } else if (c->HasCaption()) {
        texts.push_back({name + L".Caption", [c] { return c->Caption(); }});
    }
}

} // namespace

// Forms() runs first so the form pointers below are set. A class name such as "TfrmAbout" loses
// its first letter and gives the key "frmAbout.Caption".
std::vector<TFormText> TranslatableTexts() {
    Forms();
    const kit::Form* forms[] = {
        stvx::frmAddServer,        stvx::frmOptions, stvx::frmTaskScheduleList,
        stvx::frmEditTaskSchedule, stvx::frmAbout,   stvx::frmStavrix};
    std::vector<TFormText> texts;
    for (const kit::Form* form : forms) {
        // The main window's caption is fixed; the server dialog's comes from the messages.
        if (form != stvx::frmStavrix && form != stvx::frmAddServer)
            texts.push_back(
                {form->ClassName().substr(1) + L".Caption", [form] { return form->Caption(); }});
        for (kit::Component* c : form->Components())
            if (!Untranslated(*c)) AddComponentTexts(c, texts);
    }
    return texts;
}

// Forms() is called before AppDir is redirected. From then on every language file path resolves
// inside this test's own folder.
void LanguageTest::SetUp() {
    Forms();
    savedAppDir = stvx::AppDir;
    stvx::AppDir = folder.Dir();
    CreateDirectoryW(folder.Path(L"Languages").c_str(), nullptr);
    ResetProgramState();
}

// Clears the rows that AddRows put in the shared main form, so the next test starts with an empty
// list.
void LanguageTest::TearDown() {
    Forms().lvServerList->ClearRows();
    stvx::AppDir = savedAppDir;
    ResetProgramState();
}

std::wstring LanguageTest::LanguageFilePath(const std::wstring& name) const {
    return folder.Path(L"Languages\\" + name);
}

// The profile functions create the file on the first write. [Language] entries are written first,
// then [STVX] entries, one key per call.
void LanguageTest::Write(const std::wstring& name, const TEntries& language, const TEntries& stvx) {
    const std::wstring path = LanguageFilePath(name);
    for (const auto& [key, value] : language)
        WritePrivateProfileStringW(L"Language", key.c_str(), value.c_str(), path.c_str());
    for (const auto& [key, value] : stvx)
        WritePrivateProfileStringW(L"STVX", key.c_str(), value.c_str(), path.c_str());
}

// The build-time path gets its '/' turned into '\' after the "Z:" prefix. CopyFileW is called with
// FALSE, so an existing copy is overwritten. A failed copy returns from the test at once.
void LanguageTest::Ship(const std::wstring& name) {
    std::wstring from = L"Z:";
    for (const char* p = STVX_SHIPPED_LANGUAGES; *p; ++p)
        from += *p == '/' ? L'\\' : wchar_t(*p);
    ASSERT_TRUE(CopyFileW((from + L"\\" + name).c_str(), LanguageFilePath(name).c_str(), FALSE))
        << "the shipped " << testing::PrintToString(name);
}

std::wstring LanguageTest::FileValue(const std::wstring& name, const std::wstring& section,
                                     const std::wstring& key, const std::wstring& def) const {
    // n counts the characters copied without the closing null, and resize trims the buffer to it.
    // A value longer than 1023 characters comes back cut.
    std::wstring value(1024, L'\0');
    const DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), def.c_str(),
                                             value.data(), 1024, LanguageFilePath(name).c_str());
    value.resize(n);
    return value;
}

void LanguageTest::AddRows(const std::vector<TRow>& rows) {
    kit::ListView* lv = Forms().lvServerList;
    for (const TRow& r : rows) {
        auto record = stvx::NewServerRecord();
        // The name is "server " followed by the current row count, so rows added by separate calls
        // still get distinct names, e.g. "server 0", "server 1".
        const std::wstring name = L"server " + std::to_wstring(lv->RowCount());
        stvx::SetFieldText(record->ServerName, name);
        record->Priority = r.Priority;
        record->Paused = r.Paused;
        stvx::ServerList->Add(std::move(record));
        const int row = lv->AddRow(name);
        // Every column after the name starts as "-", and then the three given cells overwrite
        // their columns.
        for (int column = 1; column < stvx::kServerListColumnCount; ++column)
            lv->SetCell(row, column, L"-");
        lv->SetCell(row, stvx::colPriority, r.Cells[0]);
        lv->SetCell(row, stvx::colProcessStatus, r.Cells[1]);
        lv->SetCell(row, stvx::colNetworkStatus, r.Cells[2]);
    }
}

} // namespace stvx::test
