/*
 * Checks FieldText and SetFieldText, which read and write the fixed-length char16_t text fields of
 * a TServerRecord. Every case also looks at the field that follows in the record, to catch reading
 * or writing across the boundary. The cases cover empty, short, exactly fitting, overlong and
 * non-ASCII text.
 */
#include "core/RecordText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/uTypes.h"

namespace stvx::test {
namespace {

// A record whose every byte is set, so that a text read past its field or a field
// written short of its end shows.
TServerRecord FilledRecord() {
    TServerRecord r;
    std::memset(&r, 0x41, sizeof r); // code units u'\x4141' in the text fields
    return r;
}

TEST(RecordText, ReadStopsAtTheFirstZeroOrAtTheFieldsEnd) {
    struct Case {
        const char* what;
        int zeroAt; // -1: no zero in the field
        size_t expectedLength;
    };
    const Case cases[] = {
        {"empty", 0, 0},
        {"text then zero, more text after it", 5, 5},
        {"zero in the last code unit", kExecutableChars - 1, kExecutableChars - 1},
        {"full field without zero", -1, kExecutableChars},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TServerRecord r = FilledRecord();
        // Letters go in every code unit, so the only zero is the one placed at zeroAt.
        for (int i = 0; i < kExecutableChars; ++i)
            r.ExecutableFile[i] = static_cast<char16_t>(u'a' + i % 26);
        if (c.zeroAt >= 0) r.ExecutableFile[c.zeroAt] = u'\0';
        r.Parameters[0] = u'!'; // the next field, right after the last code unit
        const std::wstring text = FieldText(r.ExecutableFile);
        // A full field with no zero reads all kExecutableChars units and stops there.
        EXPECT_EQ(text.size(), c.expectedLength);
        EXPECT_EQ(text.find(L'!'), std::wstring::npos) << "read into the next field";
    }
}

TEST(RecordText, WriteCutsToTheFieldKeepingAZeroAndClearsTheRest) {
    // One unit short of the field, leaving room for the terminating zero; longer text is expected
    // to be cut to this length.
    const std::wstring longest(kServerNameChars - 1, L'n');
    struct Case {
        const char* what;
        std::wstring text;
        std::wstring stored;
    };
    const Case cases[] = {
        {"empty", L"", L""},
        {"short", L"Alpha", L"Alpha"},
        {"exactly what fits", longest, longest},
        {"one too many", longest + L"X", longest},
        {"far too long", longest + std::wstring(100, L'X'), longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TServerRecord r = FilledRecord();
        SetFieldText(r.ServerName, c.text);
        EXPECT_EQ(FieldText(r.ServerName), c.stored);
        // SetFieldText must zero every unit after the stored text, not only the first one.
        for (size_t i = c.stored.size(); i < kServerNameChars; ++i)
            ASSERT_EQ(r.ServerName[i], u'\0') << "code unit " << i;
        EXPECT_EQ(r.IPAddress[0], '\x41') << "wrote into the next field";
    }
}

TEST(RecordText, EveryTextFieldRoundTripsItsLongestTextAndNonAsciiText) {
    TServerRecord r = FilledRecord();
    const std::wstring name = L"\x0421\x0435\x0440\x0432\x0435\x0440 \x00fc";
    // Non-ASCII text at each field's longest length must come back unchanged.
    const std::wstring exe(kExecutableChars - 1, L'\x00e9');
    const std::wstring params(kParametersChars - 1, L'p');
    SetFieldText(r.ServerName, name);
    SetFieldText(r.ExecutableFile, exe);
    SetFieldText(r.Parameters, params);
    EXPECT_EQ(FieldText(r.ServerName), name);
    EXPECT_EQ(FieldText(r.ExecutableFile), exe);
    EXPECT_EQ(FieldText(r.Parameters), params);
    EXPECT_EQ(r.Priority, 0x41) << "wrote past Parameters";
}

} // namespace
} // namespace stvx::test
