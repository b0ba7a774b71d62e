#include "platform/services/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/EngineFixture.h"

namespace platform {
namespace {

class AnalyticsClientTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnalyticsClient::Reset();
        RemoteConfig::Reset();
        AdvertisingId::Reset();
    }
    void TearDown() override {
        AnalyticsClient::Reset();
        RemoteConfig::Reset();
        AdvertisingId::Reset();
        EngineTest::TearDown();
    }

    static std::vector<std::string> Lines(const std::filesystem::path& path) {
        std::string text;
        EXPECT_TRUE(File::ReadAllText(path, text));
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every record ends its line";
        return lines;
    }
};

TEST_F(AnalyticsClientTest, EventsAndUserPropertiesAreKeptAndRecordedAsJsonLinesInSendingOrder) {
    AnalyticsClient::LogEvent("before_the_file", {});
    const auto path = Root() / "data" / "analytics.jsonl";
    AnalyticsClient::SetRecordFile(path);
    AnalyticsClient::SetUserProperty("install_date", "2024-05-01");
    AnalyticsClient::LogEvent(
        "level_up", {{"zeta", std::string("a\"b")}, {"alpha", int64_t{-3}}, {"mid", 0.5}});
    AnalyticsClient::SetRecordFile({});
    AnalyticsClient::LogEvent("after_the_file", {});

    ASSERT_EQ(AnalyticsClient::LoggedEvents().size(), 3u);
    EXPECT_EQ(AnalyticsClient::LoggedEvents()[1].name, "level_up");
    EXPECT_EQ(AnalyticsClient::LoggedEvents()[1].parameters[1].name, "alpha");
    EXPECT_EQ(AnalyticsClient::UserProperties(),
              (std::vector<std::pair<std::string, std::string>>{{"install_date", "2024-05-01"}}));
    EXPECT_EQ(Lines(path), (std::vector<std::string>{
                               R"({"user_property":"install_date","value":"2024-05-01"})",
                               R"({"event":"level_up","parameters":{"zeta":"a\"b","alpha":-3,)"
                               R"("mid":0.5}})"}))
        << "parameters keep their order, not the alphabet's";
}

TEST_F(AnalyticsClientTest, AnUnwritableRecordFileWarnsOnceAndKeepsTheEvents) {
    ASSERT_TRUE(File::WriteAtomic(Root() / "file", "not a folder"));
    AnalyticsClient::SetRecordFile(Root() / "file" / "analytics.jsonl");
    LogCapture log;
    AnalyticsClient::LogEvent("one", {});
    AnalyticsClient::LogEvent("two", {});
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_EQ(AnalyticsClient::LoggedEvents().size(), 2u);
}

TEST_F(AnalyticsClientTest, TheReadinessCheckAnswersAtOnceWithTheStatusSet) {
    std::vector<DependencyStatus> answers;
    AnalyticsClient::CheckAndFixDependenciesAsync(
        [&](DependencyStatus status) { answers.push_back(status); });
    AnalyticsClient::SetDependencyStatus(DependencyStatus::UnavailableMissing);
    AnalyticsClient::CheckAndFixDependenciesAsync(
        [&](DependencyStatus status) { answers.push_back(status); });
    EXPECT_EQ(answers, (std::vector<DependencyStatus>{DependencyStatus::Available,
                                                      DependencyStatus::UnavailableMissing}));
    EXPECT_EQ(ToString(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

// A published value reaches the app only through a fetch and an activation.
TEST_F(AnalyticsClientTest, APublishedValueIsReadOnlyAfterAFetchAndAnActivation) {
    RemoteConfig::SetPublishedValue("key", "one");
    EXPECT_EQ(RemoteConfig::GetLastFetchStatus(), LastFetchStatus::Pending);
    std::vector<ServiceTask> fetches;
    RemoteConfig::FetchAsync(0.0, [&](const ServiceTask& task) { fetches.push_back(task); });
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(fetches[0].isCompleted);
    EXPECT_EQ(RemoteConfig::GetLastFetchStatus(), LastFetchStatus::Success);
    EXPECT_EQ(RemoteConfig::GetStringValue("key"), "") << "fetched, not yet active";
    bool activated = false;
    RemoteConfig::ActivateAsync([&](const ServiceTask& task) { activated = task.isCompleted; });
    EXPECT_TRUE(activated);
    EXPECT_EQ(RemoteConfig::GetStringValue("key"), "one");
    EXPECT_EQ(RemoteConfig::GetStringValue("other"), "");

    RemoteConfig::SetPublishedValue("key", "two");
    RemoteConfig::SetFetchAnswer(RemoteConfig::FetchAnswer::Failure);
    RemoteConfig::FetchAsync(0.0, [&](const ServiceTask& task) { fetches.push_back(task); });
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_TRUE(fetches[1].isFaulted);
    EXPECT_EQ(RemoteConfig::GetLastFetchStatus(), LastFetchStatus::Failure);
    RemoteConfig::ActivateAsync({});
    EXPECT_EQ(RemoteConfig::GetStringValue("key"), "one") << "a failed fetch brings nothing";

    RemoteConfig::SetFetchAnswer(RemoteConfig::FetchAnswer::None);
    RemoteConfig::FetchAsync(0.0, [&](const ServiceTask& task) { fetches.push_back(task); });
    EXPECT_EQ(fetches.size(), 2u) << "a fetch that never ends calls nothing";
    EXPECT_EQ(RemoteConfig::GetLastFetchStatus(), LastFetchStatus::Pending);
}

TEST_F(AnalyticsClientTest, PublishedValuesLoadFromAFileWhoseBadPartsAreNamed) {
    struct Case {
        const char* text;  // nullptr: no file
        bool ok;
        const char* value;  // of "list" once fetched and activated
        const char* error;
    };
    const Case cases[] = {
        {nullptr, true, "", nullptr},
        {R"({"list": "[]", "other": "x"})", true, "[]", nullptr},
        {R"({"list": "[]", "count": 3})", false, "[]", "remote.json: count: a remote"},
        {R"(["list"])", false, "", "must be a JSON object"},
        {R"({"list": )", false, "", "remote.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "no file");
        RemoteConfig::Reset();
        RemoteConfig::SetPublishedValue("list", "earlier");
        const auto path = Root() / "remote.json";
        File::Delete(path);
        if (c.text != nullptr) {
            ASSERT_TRUE(File::WriteAtomic(path, c.text));
        }
        LogCapture log;
        EXPECT_EQ(RemoteConfig::LoadPublishedValues(path), c.ok);
        RemoteConfig::FetchAsync(0.0, {});
        RemoteConfig::ActivateAsync({});
        EXPECT_EQ(RemoteConfig::GetStringValue("list"), c.value);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.error));
        } else {
            EXPECT_EQ(log.Count(LogType::Error), 0u);
        }
    }
}

TEST_F(AnalyticsClientTest, TheAdvertisingIdIsAllZerosUnlessSetOrFailing) {
    std::string id;
    std::string failure;
    ASSERT_TRUE(AdvertisingId::GetAdvertisingId(id, failure));
    EXPECT_EQ(id, "00000000-0000-0000-0000-000000000000");
    AdvertisingId::SetFailure("no store services");
    EXPECT_FALSE(AdvertisingId::GetAdvertisingId(id, failure));
    EXPECT_EQ(failure, "no store services");
    AdvertisingId::SetAdvertisingId("abc");
    ASSERT_TRUE(AdvertisingId::GetAdvertisingId(id, failure));
    EXPECT_EQ(id, "abc");
}

}  // namespace
}  // namespace platform
