#include "LoadingScene.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "ResourceManager.h"
#include "VaskelScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

// The longest version text the server may answer, white space around it not counted.
constexpr size_t kMaxVersionLength = 16;

// The server's answer when it is a plain decimal number ("1", "2.5", white space around it allowed):
// anything else (markup, exponents, signs, words) could turn the check off for good or store nonsense.
std::optional<float> plainVersion(std::string_view answer) {
    const char* space = " \t\r\n";
    size_t first = answer.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view number = answer.substr(first, answer.find_last_not_of(space) - first + 1);
    if (number.size() > kMaxVersionLength) return std::nullopt;
    size_t point = number.find('.');
    std::string_view whole = number.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "1" : number.substr(point + 1);
    auto digitsOnly = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digitsOnly(whole) || !digitsOnly(fraction)) return std::nullopt;
    float version = 0;
    std::from_chars(number.data(), number.data() + number.size(), version);
    return version;
}

}  // namespace

LoadingScene* LoadingScene::create() {
    auto* layer = new LoadingScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LoadingScene::create());
    return scene;
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    initNode();
    scheduleOnce([this](float dt) { loadResource(dt); }, 0, "loadResource");
    checkVersion();
    return true;
}

void LoadingScene::setResourceRequest(const ResourceRequest* oldList, const ResourceRequest* newList) {
    if (oldList) oldList->copyTo(&oldRequest);
    if (newList) newList->copyTo(&newRequest);
}

void LoadingScene::setNextScene(engine::Scene* scene) {
    nextScene = scene;
}

void LoadingScene::changeScreen(VaskelScene* current, engine::Scene* next) {
    engine::Scene* loading = createScene();
    auto* layer = static_cast<LoadingScene*>(loading->children().front());
    VaskelScene* nextLayer = VaskelScene::layerOf<VaskelScene>(next);
    layer->setResourceRequest(current ? current->getResource() : nullptr,
                              nextLayer ? nextLayer->getResource() : nullptr);
    layer->setNextScene(next);
    engine::Director::getInstance()->replaceScene(loading);
}

void LoadingScene::loadResource(float) {
    // The new list is counted before the old one is released, so an atlas both screens use never
    // drops to 0 and is neither unloaded nor loaded again.
    ResourceManager* manager = ResourceManager::getInstance();
    manager->request(&newRequest);
    manager->unrequest(&oldRequest);
    manager->reflect();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    if (nextScene) engine::Director::getInstance()->replaceSceneWithFade(nextScene.get(), kFadeSeconds);
}

void LoadingScene::checkVersion() {
    if (engine::Settings::getInstance()->getFloatForKey(kReleaseVersionKey, 0) == 1.0f) return;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Without a configured host (the default, and every test that brings no server) nothing goes out.
    const std::string& host = client->getAllowedHost();
    if (host.empty()) return;
    engine::HttpRequest* request = engine::HttpRequest::create();
    // The random query keeps caches on the way from answering.
    request->setUrl("http://" + host + "/zorvel/appver.txt?" +
                    std::to_string(engine::Random::next() % 10000000));
    request->addHeader("Content-Type: text/plain");
    request->setResponseCallback(
        [this](engine::HttpClient* from, engine::HttpResponse* response) { callbackLoaded(from, response); });
    request->setHolder(this);
    client->send(request);
}

void LoadingScene::callbackLoaded(engine::HttpClient*, engine::HttpResponse* response) {
    std::string body = response->getResponseDataString();
    if (response->getResponseCode() != 200) return;
    std::optional<float> version = plainVersion(body);
    if (!version) {
        engine::logWarning("game", "the version answer \"%.40s\" is not a plain number; nothing stored",
                           body.c_str());
        return;
    }
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setFloatForKey(kReleaseVersionKey, *version);
    settings->flush();
    engine::logDebug("game", "通信成功。サーバーバージョンアップデート");
}
