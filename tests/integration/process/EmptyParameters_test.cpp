// A server started with an empty parameter line: the blank after the quoted executable
// still reaches it. The fake server then listens on its default game port.
#include <gtest/gtest.h>

#include "tests/fixtures/fakeserver/FakeText.h"
#include "tests/integration/process/ServerUnderTest.h"

namespace stvx::test {
namespace {

constexpr uint16_t kDefaultGamePort = 27015;

TEST(StartServerEmptyParameters, CommandLineEndsWithTheBlank) {
    const ServerFolder f;
    ServerUnderTest s;
    ASSERT_EQ(s.StartExact(f.exe, L"", kDefaultGamePort, true, 0, spNormal), 0u);
    ASSERT_TRUE(s.Info());
    EXPECT_EQ(s.Info()->cmdline, fakesrv::ToUtf8(L"\"" + f.exe + L"\" "));
}

} // namespace
} // namespace stvx::test
