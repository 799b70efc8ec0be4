// The shop's sound through a real device driver that writes its samples to a file: a scripted session in
// which the first customer pays is heard right at that moment, and not at all when muted; the mute outlives
// the session in the store.
#include "apps/smithyard/players/Persona.h"
#include "apps/smithyard/session/ShopSession.h"
#include "apps/smithyard/window/ShopFront.h"
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/store/MemoryStore.h"
#include "front/audio/SoundPlayer.h"
#include "game/economy/BankManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const std::filesystem::path kShop = std::filesystem::path(SMITHYARD_SOURCE_DIR) / "content" / "shop.json";
constexpr float kDt = 1.0f / 60;
constexpr int kRate = front::SoundBank::kSampleRate;

class ShopSound : public ::testing::Test {
protected:
    ShopSound() {
        file = std::filesystem::temp_directory_path() /
               ("smithyard-sound-" + std::to_string(::getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~ShopSound() override {
        std::filesystem::remove(file);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // A fresh shop on a store of its own, which holds only the window's mute.
    engine::Scene* load(bool muted = false) {
        session.reset(); // the shop goes before its store
        store = std::make_unique<engine::MemoryStore>();
        store->setInt(front::SoundPlayer::kMutedKey, muted ? 1 : 0);
        session = smithyard::ShopSession::openOn(engine::ContentLoader::readJsonFile(kShop), *store);
        return &session->scene();
    }
    static double coins() { return game::BankManager::instance->GetCurrentCoins(); }

    // The greedy player's session, frame by frame; the frame in which the balance first rises.
    int firstPaymentFrame() {
        auto scene = load();
        auto persona = smithyard::Persona::make(smithyard::PersonaKind::Greedy);
        scene->step(kDt);
        for (int frame = 1; frame < 120 * 60; ++frame) {
            const double before = coins();
            persona->act(*scene);
            scene->step(kDt);
            if (coins() > before) return frame;
        }
        return -1;
    }

    // Counted in samples the device took, not in wall time, so a slow machine waits longer instead of
    // failing.
    static void waitForSamples(const front::AudioOutput& output, uint64_t samples) {
        const uint64_t until = output.framesMixed() + samples;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output.framesMixed() < until && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::vector<float> leftChannel() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<float> stereo(std::filesystem::file_size(file) / sizeof(float));
        in.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * 4));
        std::vector<float> left;
        for (size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }
    static float peak(const std::vector<float>& s, size_t from, size_t to) {
        float p = 0.0f;
        for (size_t i = from; i < std::min(to, s.size()); ++i)
            p = std::max(p, std::abs(s[i]));
        return p;
    }

    std::unique_ptr<engine::MemoryStore> store;
    std::unique_ptr<smithyard::ShopSession> session;
    std::filesystem::path file;
};

TEST_F(ShopSound, ACustomerPayingIsHeardAtThatMomentUnlessMuted) {
    const int payment = firstPaymentFrame();
    ASSERT_GT(payment, 0);
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sounding");
        auto scene = load(muted);
        auto persona = smithyard::Persona::make(smithyard::PersonaKind::Greedy);
        std::ostringstream warnings;
        uint64_t paidAt = 0;
        {
            front::SoundPlayer sound(*scene, smithyard::ShopFront::soundCues(), warnings);
            ASSERT_TRUE(sound.output().isOpen()) << warnings.str();
            EXPECT_EQ(sound.muted(), muted);
            for (int frame = 0; frame < payment; ++frame) {
                persona->act(*scene);
                scene->step(kDt);
                sound.afterFrame();
            }
            // Let what came before (a purchase, a crate, hammer blows) die away, then pay.
            waitForSamples(sound.output(), 3 * kRate / 2);
            paidAt = sound.output().framesMixed();
            const double before = coins();
            persona->act(*scene);
            scene->step(kDt);
            ASSERT_GT(coins(), before);
            sound.afterFrame();
            waitForSamples(sound.output(), kRate / 2);
        }
        const std::vector<float> left = leftChannel();
        ASSERT_GT(left.size(), paidAt + kRate / 4);
        EXPECT_EQ(peak(left, paidAt - kRate / 2, paidAt), 0.0f);
        const float heard = peak(left, paidAt, paidAt + kRate / 8); // within an eighth of a second
        if (muted)
            EXPECT_EQ(peak(left, 0, left.size()), 0.0f);
        else
            EXPECT_GT(heard, 0.1f);
        EXPECT_EQ(warnings.str(), "");
    }
}

TEST_F(ShopSound, MIsTheMuteAndTheStoreKeepsIt) {
    auto scene = load();
    std::ostringstream warnings;
    SDL_Event m{};
    m.type = SDL_KEYDOWN;
    m.key.keysym.sym = SDLK_m;
    {
        front::SoundPlayer sound(*scene, smithyard::ShopFront::soundCues(), warnings);
        EXPECT_FALSE(sound.muted());
        EXPECT_TRUE(sound.handle(m));
        EXPECT_TRUE(sound.muted());
        m.key.repeat = 1; // a held key mutes once
        EXPECT_TRUE(!sound.handle(m) && sound.muted());
    }
    EXPECT_EQ(store->getInt(front::SoundPlayer::kMutedKey), 1);
    front::SoundPlayer again(*scene, smithyard::ShopFront::soundCues(), warnings);
    EXPECT_TRUE(again.muted());
}

} // namespace
