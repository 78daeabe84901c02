// How a process recognises itself as the service: against the real control manager of
// the test prefix, with the service's account set as the cases need. Wine runs every
// process as the Unix user, so that user's name plays the service's account.
#include <gtest/gtest.h>

#include "service/ServiceMode.h"
#include "tests/fixtures/scm/ScmSupport.h"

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

} // namespace
