// How a process recognises itself as the service: against the real control manager of
// the test prefix, with the service's account set as the cases need. Wine runs every
// process as the Unix user, so that user's name plays the service's account.
#include <gtest/gtest.h>

#include "service/ServiceMode.h"
#include "tests/fixtures/scm/ScmSupport.h"

namespace stvx::test {
namespace {

class ServiceAccount : public ::testing::Test {
  protected:
    void InstallFor(const std::wstring& account) {
        ASSERT_TRUE(scm::Install(scm::TestServiceCommand(L"running")));
        if (!account.empty()) {
            ASSERT_TRUE(scm::Reconfigure(account.c_str()));
        }
        scm::Config config;
        ASSERT_TRUE(scm::ReadConfig(config));
        ASSERT_EQ(config.account, account.empty() ? L"LocalSystem" : account);
    }

    scm::Cleanup cleanup_;
    const std::wstring user_ = scm::UserName();
};

TEST_F(ServiceAccount, NotInstalledIsNeverTheService) {
    ASSERT_FALSE(scm::Exists());
    EXPECT_FALSE(stvx::IsServiceAccount());
}

TEST_F(ServiceAccount, LocalSystemIsNotAnInteractiveUser) {
    ASSERT_NE(user_, L"SYSTEM");
    InstallFor(L"");
    EXPECT_FALSE(stvx::IsServiceAccount());
}

TEST_F(ServiceAccount, TheConfiguredUserIsTheService) {
    ASSERT_FALSE(user_.empty());
    InstallFor(user_);
    EXPECT_TRUE(stvx::IsServiceAccount());
    {
        scm::LimitedRights noAdministrator;
        EXPECT_TRUE(stvx::IsServiceAccount()) << "the configuration is read with query rights";
    }

    std::wstring upper = user_;
    for (wchar_t& c : upper)
        c = towupper(c);
    ASSERT_TRUE(scm::Reconfigure(upper.c_str()));
    EXPECT_TRUE(stvx::IsServiceAccount()) << "case is ignored";
}

TEST_F(ServiceAccount, AnAccountWithADomainNeverEqualsTheBareUserName) {
    for (const std::wstring& account : {L".\\" + user_, L"WORKGROUP\\" + user_}) {
        scm::Cleanup::Remove();
        InstallFor(account);
        EXPECT_FALSE(stvx::IsServiceAccount()) << account;
    }
}

// The comparison itself, with the names given: the account as the manager stores it, the
// user as GetUserNameW gives it.
TEST(AccountOfUser, TheWholeNamesEqualWithCaseIgnoredAndLocalSystemRunsAsSYSTEM) {
    struct Case {
        const wchar_t* account;
        const wchar_t* user;
        bool same;
    };
    const Case cases[] = {
        {L"LocalSystem", L"SYSTEM", true},
        {L"localsystem", L"system", true},
        {L"LOCALSYSTEM", L"System", true},
        {L"SYSTEM", L"SYSTEM", true},
        {L"LocalSystem", L"LocalSystem", false}, // the account stands for SYSTEM
        {L"LocalSystem", L"alice", false},
        {L"alice", L"alice", true},
        {L"Alice", L"aLICE", true},
        {L"J\u00F6rg", L"J\u00D6RG", true}, // case beyond ASCII, as the locale folds it
        {L"alice", L"alicia", false},
        {L"alice", L"alic", false},
        {L".\\alice", L"alice", false},
        {L"WORKGROUP\\alice", L"alice", false},
        {L"", L"SYSTEM", false},
        {L"alice", L"", false},
        {L"", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stvx::IsAccountOfUser(c.account, c.user), c.same)
            << "account " << testing::PrintToString(std::wstring(c.account)) << ", user "
            << testing::PrintToString(std::wstring(c.user));
}

} // namespace
} // namespace stvx::test
