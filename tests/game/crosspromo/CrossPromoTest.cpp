#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/ConfigController.h"
#include "game/crosspromo/VideoWindowMediator.h"
#include "game/crosspromo/VideoWindowView.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/game/crosspromo/TestVideo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_http::LocalHttpServer;
using testing_http::Request;
using testing_http::Response;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

VideoData Entry(std::string id, std::string region = "", std::string s = "https://store/s",
                std::string m = "https://store/m") {
    VideoData d;
    d.id = std::move(id);
    d.region = std::move(region);
    d.s = std::move(s);
    d.m = std::move(m);
    return d;
}

class CrossPromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rushline-crosspromo-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "served");
        engine::Application::SetPersistentDataPath(folder / "data");
        engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());
        ConfigController::ResetRun();
        ConfigController::settings = CrossPromoSettings::Defaults();
        ConfigController::settings.applicationId = "com.rushline.game";
        VideoWindowMediator::shoulBeHidden = false;
        engine::UrlOpener::SetLaunchBrowser(false);
        engine::UrlOpener::Clear();
        ASSERT_TRUE(testing_video::WriteVideo(folder / "served" / "clip.mp4", 32, 16, 6, 10));
        engine::Log::SetListener(
            [this](engine::LogLevel, const std::string& line) { log += line; });
    }
    void TearDown() override {
        engine::Log::SetListener({});
        world.Shutdown();
        ConfigController::ResetRun();
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath({});
        engine::UrlOpener::Clear();
        fs::remove_all(folder);
    }

    // A server that gives `list` at /ads and the test video at /video/<anything>.
    std::unique_ptr<LocalHttpServer> Serve(std::string list, int status = 200,
                                           std::chrono::milliseconds delay = {}) {
        const std::string video = ReadFile(folder / "served" / "clip.mp4");
        return std::make_unique<LocalHttpServer>([=](const Request& request) {
            if (request.path == "/ads") {
                return Response{status, list, "application/json", delay};
            }
            if (request.path.rfind("/video/", 0) == 0) {
                return Response{200, video, "video/mp4"};
            }
            return Response{404, "", "text/plain"};
        });
    }
    static std::string List(const LocalHttpServer& server, const std::vector<std::string>& ids) {
        nlohmann::json ads = nlohmann::json::array();
        for (const std::string& id : ids) {
            ads.push_back({{"id", id},
                           {"name", "Game " + id},
                           {"v", server.Url("/video/" + id)},
                           {"s", "https://store.example/" + id},
                           {"m", "market://" + id},
                           {"region", ""}});
        }
        return nlohmann::json{{"ads", ads}}.dump();
    }
    // Starts a controller and runs frames until its download has ended.
    void Download(const LocalHttpServer& server) {
        ConfigController::settings.endpoint = server.Url("/ads");
        world.CreateObject("Config")->AddComponent<ConfigController>();
        RunUntil([] { return ConfigController::downloadFinished(); }, 2000);
        ASSERT_TRUE(ConfigController::downloadFinished());
    }
    template <class F> void RunUntil(F done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::string Stored() const {
        return engine::PlayerPrefs::GetString(ConfigController::LastShowedAdKey);
    }

    engine::World world;
    fs::path folder;
    std::string log;
};

// The list [A, B, A, C] walks A(stored first) then B, A, C, A, ... and the stored value names
// the id and which of its occurrences was handed out; the videos land in the data folder once.
TEST_F(CrossPromoTest, DownloadsTheListAndRotatesThroughIt) {
    std::unique_ptr<LocalHttpServer> server;
    server = std::make_unique<LocalHttpServer>([&](const Request& request) {
        if (request.path == "/ads") {
            return Response{200, List(*server, {"A", "B", "A", "C"}), "application/json"};
        }
        return Response{200, ReadFile(folder / "served" / "clip.mp4"), "video/mp4"};
    });
    EXPECT_FALSE(ConfigController::GetRandomData());
    Download(*server);
    ASSERT_TRUE(ConfigController::videoAds()) << log;
    for (const char* id : {"A", "B", "C"}) {
        EXPECT_EQ(ReadFile(folder / "data" / (std::string(id) + ".mp4")),
                  ReadFile(folder / "served" / "clip.mp4"))
            << id;
    }
    EXPECT_EQ(server->requests().size(), 4u); // the list, then A, B and C once each

    struct Step {
        const char* id;
        const char* stored;
    };
    for (const Step& step : {Step{"B", "B_0"}, Step{"A", "A_1"}, Step{"C", "C_0"}, Step{"A", "A_0"},
                             Step{"B", "B_0"}}) {
        const std::optional<VideoData> next = ConfigController::GetRandomData();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->id, step.id);
        EXPECT_EQ(Stored(), step.stored);
        EXPECT_EQ(next->path, (folder / "data" / (next->id + ".mp4")).string());
    }

    // The next run keeps the rotation and does not fetch videos it already has.
    ConfigController::ResetRun();
    Download(*server);
    EXPECT_EQ(server->requests().size(), 5u);
    EXPECT_EQ(ConfigController::GetRandomData()->id, "A");
    EXPECT_EQ(Stored(), "A_1");
}

// A stored value from another list, or a broken one, starts the rotation from the first entry.
TEST_F(CrossPromoTest, AStoredValueNotInTheListStartsOver) {
    std::unique_ptr<LocalHttpServer> server;
    server = std::make_unique<LocalHttpServer>([&](const Request& request) {
        return request.path == "/ads" ? Response{200, List(*server, {"A", "B"}), "application/json"}
                                      : Response{200, "x", "video/mp4"};
    });
    Download(*server);
    // Z is not listed and "" names nothing: A counts as shown, so B is next. B is the last
    // entry, and A has no eighth occurrence: both start again from A.
    for (const auto& [stored, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Z_0", "B"}, {"", "B"}, {"B_x", "A"}, {"A_7", "A"}}) {
        engine::PlayerPrefs::SetString(ConfigController::LastShowedAdKey, stored);
        EXPECT_EQ(ConfigController::GetRandomData()->id, expected) << stored;
    }
}

// Which promotions an application may show: never itself, only its own market's, and only with
// a store link for its platform.
TEST_F(CrossPromoTest, MarketPlatformAndSelfFilters) {
    const std::vector<VideoData> ads = {
        Entry("com.rushline.game"),                        // 0: the game itself
        Entry("com.other.game"),                           // 1
        Entry("com.other.game.cn"),                        // 2: Chinese market by id
        Entry("com.third.game", "cn"),                     // 3: Chinese market by region
        Entry("com.fourth.game", "CN"),                    // 4
        Entry("com.fifth.game", "", "", "market://fifth"), // 5: no desktop link
        Entry("com.sixth.game", "", "https://s", "  \t"),  // 6: blank Android link
        Entry("com.seventh.game", "us"),                   // 7: another region
    };
    struct Case {
        const char* applicationId;
        bool android;
        std::vector<std::string> kept;
    };
    for (const Case& c : {
             Case{"com.rushline.game", false, {"com.other.game", "com.sixth.game"}},
             Case{"com.rushline.game", true, {"com.other.game", "com.fifth.game"}},
             Case{"COM.RUSHLINE.GAME", false, {"com.other.game", "com.sixth.game"}},
             Case{"com.rushline.game.cn",
                  false,
                  {"com.other.game.cn", "com.third.game", "com.fourth.game"}},
             Case{"com.other.game.CN", false, {"com.third.game", "com.fourth.game"}},
         }) {
        CrossPromoSettings settings;
        settings.applicationId = c.applicationId;
        settings.android = c.android;
        std::vector<std::string> kept;
        for (const VideoData& d : ConfigController::Filter(ads, settings)) {
            kept.push_back(d.id);
        }
        EXPECT_EQ(kept, c.kept) << c.applicationId << (c.android ? " android" : "");
    }
}

// An id that could leave the data folder names no file and fetches nothing.
TEST_F(CrossPromoTest, IdsThatAreNotPlainFileNamesGetNoVideo) {
    for (const auto& [id, plain] :
         std::vector<std::pair<std::string, bool>>{{"com.game", true},
                                                   {"a..b", true},
                                                   {"", false},
                                                   {".", false},
                                                   {"..", false},
                                                   {"../evil", false},
                                                   {"a/b", false},
                                                   {"a\\b", false},
                                                   {"/etc/passwd", false}}) {
        EXPECT_EQ(ConfigController::IsPlainFileName(id), plain) << id;
    }
    std::unique_ptr<LocalHttpServer> server;
    server = std::make_unique<LocalHttpServer>([&](const Request& request) {
        return request.path == "/ads"
                   ? Response{200, List(*server, {"../escape", "sub/dir", "good"}),
                              "application/json"}
                   : Response{200, "video", "video/mp4"};
    });
    Download(*server);
    ASSERT_TRUE(ConfigController::videoAds());
    const auto& ads = *ConfigController::videoAds();
    EXPECT_TRUE(ads[0].path.empty());
    EXPECT_TRUE(ads[1].path.empty());
    EXPECT_FALSE(fs::exists(folder / "escape.mp4"));
    EXPECT_FALSE(fs::exists(folder / "data" / "sub"));
    EXPECT_TRUE(fs::exists(folder / "data" / "good.mp4"));
    EXPECT_EQ(server->requests().size(), 2u); // the list and "good"
    EXPECT_NE(log.find("\"../escape\" is not a plain file name"), std::string::npos) << log;
}

// A failed request or a broken list is logged and leaves no list; a failed video leaves no file.
TEST_F(CrossPromoTest, FailuresAreLoggedAndLeaveNoList) {
    struct Case {
        int status;
        std::string body;
        const char* logged;
    };
    for (const Case& c : {Case{500, "{}", "Ads request error: "},
                          Case{200, "{\"ads\": [", "Getting video ads error: "},
                          Case{200, "{\"ads\": [{\"id\": 7}]}", "Getting video ads error: "}}) {
        log.clear();
        ConfigController::ResetRun();
        auto server = Serve(c.body, c.status);
        Download(*server);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.body << ": " << log;
        EXPECT_FALSE(ConfigController::videoAds());
        EXPECT_FALSE(ConfigController::GetRandomData());
    }
    log.clear();
    ConfigController::ResetRun();
    LocalHttpServer server([](const Request& request) {
        return request.path == "/ads"
                   ? Response{200,
                              R"({"ads": [{"id": "A", "v": "http://127.0.0.1:1/none", "s": "https://s"}]})",
                              "application/json"}
                   : Response{404, "", "text/plain"};
    });
    Download(server);
    ASSERT_TRUE(ConfigController::videoAds());
    EXPECT_FALSE(fs::exists(folder / "data" / "A.mp4"));
    EXPECT_FALSE(log.empty());
}

// The settings come from the data folder's settings file, and the environment wins over it; the
// application's own identifier and name stand when neither gives one.
TEST_F(CrossPromoTest, SettingsFromTheFileAndTheEnvironment) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    std::ofstream(data / "services.json")
        << R"({"CrossPromoEndpoint": "https://promo.example/list", "ApplicationId": "com.rushline.game.cn"})";
    CrossPromoSettings settings = CrossPromoSettings::Load(data);
    EXPECT_EQ(settings.endpoint, "https://promo.example/list");
    EXPECT_EQ(settings.applicationId, "com.rushline.game.cn");
    EXPECT_EQ(settings.applicationName, engine::Application::displayName());
    ::setenv(CrossPromoSettings::ENDPOINT_ENV, "http://127.0.0.1:9/list", 1);
    settings = CrossPromoSettings::Load(data);
    ::unsetenv(CrossPromoSettings::ENDPOINT_ENV);
    EXPECT_EQ(settings.endpoint, "http://127.0.0.1:9/list");

    std::ofstream(data / "services.json") << "{broken";
    settings = CrossPromoSettings::Load(data);
    EXPECT_TRUE(settings.endpoint.empty());
    EXPECT_EQ(settings.applicationId, engine::Application::identifier());
    EXPECT_NE(log.find("services.json"), std::string::npos);
    // The file holds the service keys too: a broken one is reported without its text.
    std::ofstream(data / "services.json") << R"({"AttributionKey": "SECRETKEY00000000000000000)";
    CrossPromoSettings::Load(data);
    EXPECT_NE(log.find("services.json could not be read"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRETKEY"), std::string::npos) << log;
}

// A window's panel: shown with the next promotion once its video is prepared, the store page
// and the attribution event on a tap, and kept hidden when the window hid before the list came.
class CrossPromoPanelTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        engine::GameObject* window = world.CreateObject("Window");
        engine::GameObject* panel = world.CreateObject("Panel", window);
        engine::GameObject* content = world.CreateObject("Content", panel);
        content->SetActive(false);
        view = panel->AddComponent<VideoWindowView>();
        view->rawImage.Set(content->AddComponent<engine::RawImage>());
        view->nameText.Set(world.CreateObject("Name", content)->AddComponent<engine::Text>());
        view->container.Set(content);
        view->videoPlayer.Set(panel->AddComponent<engine::VideoPlayer>());
        mediator = window->AddComponent<VideoWindowMediator>();
        mediator->videoWindowView.Set(view);
        container = engine::Ref<engine::GameObject>(content);
    }
    // Serves the list [A, B] after a moment, and the test video.
    std::unique_ptr<LocalHttpServer> Slow() {
        return std::make_unique<LocalHttpServer>([this](const Request& request) {
            return request.path == "/ads"
                       ? Response{200, List(*server, {"A", "B"}), "application/json",
                                  std::chrono::milliseconds(100)}
                       : Response{200, ReadFile(folder / "served" / "clip.mp4"), "video/mp4"};
        });
    }

    std::unique_ptr<LocalHttpServer> server;
    VideoWindowView* view = nullptr;
    VideoWindowMediator* mediator = nullptr;
    engine::Ref<engine::GameObject> container;
};

// The panel asked for before the list waits, then shows the promotion of the read after the
// one that found the list; a later show takes the next one at once.
TEST_F(CrossPromoPanelTest, ShowsThePreparedVideoAndOpensTheStore) {
    fs::create_directories(folder / "data");
    for (const char* id : {"A", "B"}) {
        fs::copy_file(folder / "served" / "clip.mp4", folder / "data" / (std::string(id) + ".mp4"));
    }
    server = Slow();
    mediator->ShowVideo();
    Download(*server);
    RunUntil([&] { return container->activeSelf(); });
    ASSERT_TRUE(container->activeSelf()) << log;
    EXPECT_EQ(view->id(), "A");
    EXPECT_EQ(Stored(), "A_0");
    EXPECT_EQ(server->requests().size(), 1u); // the videos were there already
    EXPECT_EQ(view->nameText->text(), "Game A");
    EXPECT_EQ(view->rawImage->texture(), view->renderTexture);
    EXPECT_TRUE(view->videoPlayer->isPlaying());
    EXPECT_TRUE(view->videoPlayer->isLooping());

    const char* key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    ::setenv("RUSHLINE_ATTRIBUTION_KEY", key, 1);
    engine::AttributionClient::ResetInstances();
    view->OnPlayClick();
    ::unsetenv("RUSHLINE_ATTRIBUTION_KEY");
    EXPECT_EQ(engine::UrlOpener::opened(), std::vector<std::string>{"https://store.example/A"});
    EXPECT_EQ(engine::AttributionClient::GetInstance(key)->eventCount(), 1);
    EXPECT_EQ(log.find(key), std::string::npos);

    mediator->HideVideo();
    EXPECT_FALSE(container->activeSelf());
    mediator->ShowVideo();
    EXPECT_EQ(view->id(), "B");
    RunUntil([&] { return container->activeSelf(); });
    EXPECT_TRUE(container->activeSelf());
}

TEST_F(CrossPromoPanelTest, HidingBeforeTheListArrivesKeepsThePanelHidden) {
    server = Slow();
    mediator->ShowVideo();
    mediator->HideVideo();
    Download(*server);
    RunUntil([] { return false; }, 60);
    ASSERT_TRUE(ConfigController::videoAds());
    EXPECT_FALSE(container->activeSelf());
    EXPECT_FALSE(view->videoPlayer->isPrepared());
    EXPECT_TRUE(view->id().empty());
}

} // namespace
} // namespace game
