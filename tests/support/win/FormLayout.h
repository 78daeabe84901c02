// What the layout tests of the forms expect of a form: its caption and client size, and
// its components in creation (and tab) order with their names, kinds and the captions a
// language file replaces.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "ui/kit/Component.h"
#include "ui/kit/Form.h"

namespace stvx::test {

struct ExpectedComponent {
    const wchar_t* name;
    kit::Kind kind;
    const wchar_t* caption; // nullptr: no caption to translate
};

inline void ExpectCaptionAndClientSize(const kit::Form& form, const wchar_t* caption, int width,
                                       int height) {
    EXPECT_EQ(form.Caption(), caption);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, width) << "client width";
    EXPECT_EQ(client.bottom, height) << "client height";
}

// The form's components in order: the expected ones, then `more` that the test checks
// by itself (the server dialog's processor boxes, say).
inline void ExpectComponents(const kit::Form& form, std::span<const ExpectedComponent> expected,
                             size_t more = 0) {
    const auto& all = form.Components();
    ASSERT_EQ(all.size(), expected.size() + more);
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExpectedComponent& c = expected[i];
        const kit::Component* found = all[i];
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(found->Name(), c.name);
        EXPECT_EQ(found->GetKind(), c.kind);
        EXPECT_EQ(found->HasCaption(), c.caption != nullptr);
        if (c.caption) {
            EXPECT_EQ(found->Caption(), c.caption);
        }
    }
}

} // namespace stvx::test
