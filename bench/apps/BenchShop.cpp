#include "bench/apps/BenchShop.h"

#include "engine/assembly/ContentLoader.h"
#include "engine/nav/NavAgent.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// A queue stands QueueDistance (3) apart from the counter towards the door: 48 customers need about
// 150 more floor than the default shop's.
constexpr float kCrowdedFloorEnd = 200.0f;

// The Slot of the object with this name, anywhere below `objects`.
nlohmann::json* slotNamed(nlohmann::json& objects, const std::string& name) {
    for (auto& object : objects) {
        if (object.value("name", "") == name)
            for (auto& component : object["components"])
                if (component["type"] == "Slot") return &component;
        if (object.contains("children"))
            if (nlohmann::json* found = slotNamed(object["children"], name)) return found;
    }
    return nullptr;
}

// A save is held to the customers the shop's offers can bring (one at first, one per more-customers hire):
// in the crowded shop the first such offer brings the customers its save holds beyond the first and the
// second offer's.
void letTheOffersBringTheCrowd(nlohmann::json& shop) {
    nlohmann::json& hires = (*slotNamed(shop["objects"], "Customers1"))["OnComplete"];
    const nlohmann::json hire = hires.at(0);
    const int broughtByTheOthers = 2; // the first count and the second offer
    while (static_cast<int>(hires.size()) + broughtByTheOthers < BenchShop::kCrowdPerCounter)
        hires.push_back(hire);
}

} // namespace

BenchShop::BenchShop(Kind kind) : persona_(smithyard::Persona::make(smithyard::PersonaKind::Greedy)) {
    if (kind == Kind::Crowded) seedCrowd();
    smithyard::SessionOptions headless;
    headless.shown = false; // as `smithyard run` plays it
    session_ = smithyard::ShopSession::openOn(content(kind), store_, headless);
    scene_ = &session_->scene();
}

nlohmann::json BenchShop::content(Kind kind) {
    nlohmann::json shop = engine::ContentLoader::readJsonFile(std::filesystem::path(SMITHYARD_SOURCE_DIR) /
                                                              "content" / "shop.json");
    if (kind == Kind::Crowded) {
        for (auto& floor : shop["navigation"]["floors"])
            floor["max"][1] = kCrowdedFloorEnd;
        letTheOffersBringTheCrowd(shop);
    }
    return shop;
}

// What a long-played save holds: the areas that open counters two to four, the customers (both offers
// that bring them bought) and the clerks.
void BenchShop::seedCrowd() {
    store_.setInt("CustomerCount", kCrowdPerCounter);
    for (const char* customerOffer : {"p_id1", "p_id5"})
        store_.setInt(customerOffer, 1);
    store_.setInt("unlockedClerks", 3);
    for (const char* area : {"Expansion1", "Expansion2", "Expansion3"})
        store_.setInt(area, 1);
}

double BenchShop::play(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const auto frames = static_cast<long>(seconds * 60 + 0.5);
    for (long i = 0; i < frames; ++i) {
        persona_->act(*scene_);
        scene_->step(1.0f / 60);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int BenchShop::walkers() const {
    return static_cast<int>(scene_->findAll<engine::NavAgent>().size());
}
