// A clerk takes the job the counter manager names it for, walks to the counter, takes the customer's item
// after its wait, carries it to the first free station of the right kind, brings the sword back and hands
// it over; a customer without an item is released. A clerk that goes mid-job hands its job back.
#include "game/workshop/NPCAIclerk.h"
#include "engine/ui/UiRect.h"
#include "game/frame/Item.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/shopfloor/Job.h"
#include "game/shopfloor/NPCAIClient.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"
#include "game/workshop/Table.h"
#include "tests/game/workshop/WorkshopTestScene.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace workshoptest;
using engine::Vec3;
using game::Anvil;
using game::CastingMachine;
using game::Counter;
using game::CounterManager;
using game::Job;
using game::NPCAIclerk;

namespace {

const Vec3 kServePoint(0, 0, 5); // 5 units towards -z of the customers' spot at (0, 0, 10)
constexpr double kFrame = kDt + 1e-6;

struct ClerkWorld : World {
    ClerkWorld(const std::vector<PositionPlan>& positions, const ShopPlan& plan, json clerks)
        : World(shopContent(positions, plan, std::move(clerks))) {
        step();
    }
    NPCAIclerk& clerk(const std::string& name = "Clerk") const { return get<NPCAIclerk>(name); }
    Counter& counter() const { return get<Counter>("Counter0"); }
    CounterManager& manager() const { return get<CounterManager>("Managers"); }
    CastingMachine& machine(int i = 0) const {
        return get<CastingMachine>("Workshop/Machine" + std::to_string(i));
    }
    Anvil& anvil(int i = 0) const { return get<Anvil>("Workshop/Anvil" + std::to_string(i)); }

    std::shared_ptr<Job> postJob(const std::string& name, engine::SceneObject* item = nullptr) const {
        auto job = std::make_shared<Job>();
        job->jobName = name;
        job->counter = counter();
        job->JobItem.reset(item);
        manager().AddJob(job);
        return job;
    }
    // A customer of the counter, walking in and calling a clerk by itself once it stands first.
    game::NPCAIClient& customer() const {
        counter().SpawnCustomer();
        return *counter()._queue.back();
    }
    bool anyStationBusy() const {
        for (int i = 0; i < static_cast<int>(get<game::Table>("Workshop").StandingPosition.size()); ++i)
            if (machine(i).isCasting || anvil(i).isCasting) return true;
        return false;
    }
};

json oneClerk(float standTimer = 1) {
    return json::array({clerkObject("Clerk", Vec3(0, 0, 0), standTimer)});
}

TEST(NPCAIclerkTest, OfTwoIdleClerksOnlyTheNamedOneGetsTheJobAndTheOtherKeepsAsking) {
    // The far clerk is created first, so it asks first and is refused: the job waits for the near one.
    ClerkWorld world({{}}, {},
                     json::array({clerkObject("Far", Vec3(-3, 0, -12)), clerkObject("Near", Vec3(3, 0, 0))}));
    auto first = world.postJob("misc-first");
    world.run(1.0 + kFrame);
    EXPECT_EQ(world.clerk("Near").currentJob, first);
    EXPECT_EQ(world.clerk("Near").GetCurrentJo(), first);
    EXPECT_EQ(world.clerk("Far").currentJob, nullptr);
    EXPECT_TRUE(world.manager().ClientJobs.empty());
    EXPECT_EQ(world.sink->count("CurrentJobmisc-first, Counter0"), 1u);
    EXPECT_EQ(world.sink->count("ClienTCalling"), 1u);
    EXPECT_EQ(world.clerk("Near").currentCounter.get(), &world.counter());

    // The refused clerk still asks once a second: a job posted now is its own at its next question.
    world.run(0.5);
    auto second = world.postJob("misc-second");
    const double waited = world.stepUntil([&] { return world.clerk("Far").currentJob != nullptr; }, 3);
    EXPECT_GT(waited, 0.4);
    EXPECT_LE(waited, 0.5 + kFrame);
    EXPECT_EQ(world.clerk("Far").currentJob, second);
    EXPECT_FALSE(world.sink->contains("Current Job is Not Null"));
}

TEST(NPCAIclerkTest, ACustomerWithoutAnItemIsReleasedASecondAfterTheWaitAndTheClerkAsksAgainASecondLater) {
    ShopPlan plan;
    plan.customerItem = ""; // comes for nothing the workshop makes, like a potion customer
    ClerkWorld world({{}}, plan, oneClerk());
    NPCAIclerk& clerk = world.clerk();
    game::NPCAIClient& customer = world.customer();
    engine::Ref<game::NPCAIClient> customerRef(customer);

    ASSERT_GT(world.stepUntil([&] { return clerk.mySlider->object().activeSelf(); }), 0);
    // The slider appears the frame after the clerk has arrived beside the customer, facing it.
    EXPECT_NEAR(glm::distance(clerk.node().position(), kServePoint), 0.0f, 0.5f);
    EXPECT_NEAR(glm::distance(clerk.node().forward(), Vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_TRUE(clerk.IsAgentStandingwhereItShould());
    world.run(0.5);
    EXPECT_NEAR(clerk.sliderImg->fillAmount, 0.5f, 0.05f); // drains from full over the wait
    const Vec3 screen =
        world.scene->mainCamera()->worldToScreen(clerk.node().position() + Vec3(0.4f, 1.2f, 0));
    const auto* rect = clerk.mySlider->object().getComponent<engine::UiRect>();
    EXPECT_NEAR(glm::distance(rect->screenPosition(), engine::Vec2(screen.x, screen.y)), 0.0f, 1e-3f);
    world.run(0.6);
    EXPECT_FALSE(clerk.mySlider->object().activeSelf());

    const double released = world.stepUntil([&] { return world.counter()._queue.empty(); }, 3);
    EXPECT_NEAR(released + 1.1, 2.0 - kDt, 2 * kFrame); // 1 s of wait, then 1 s to the release
    EXPECT_EQ(clerk.currentJob, nullptr);
    EXPECT_FALSE(clerk.currentCounter.exists());
    EXPECT_FALSE(clerk.RawItemInHand.exists());
    EXPECT_TRUE(customerRef.exists()); // sent on its way out, not destroyed here
    EXPECT_FALSE(world.sink->contains("DROP TO CUSTOMER"));

    world.postJob("misc-next");
    const double asked = world.stepUntil([&] { return clerk.currentJob != nullptr; }, 3);
    EXPECT_NEAR(asked, 1.0, kFrame);
}

struct Trip {
    std::string what;
    std::string item;
    bool toAnvil;
    Vec3 turn;
};

TEST(NPCAIclerkTest, AnItemGoesToTheFirstFreeStationOfItsKindAndTheSwordComesBackToTheCustomer) {
    const std::vector<Trip> trips = {{"broken sword", "BrokenSword", true, Vec3(0, 0, 0)},
                                     {"raw metal", "RawItem", false, Vec3(0, 90, 0)}};
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.what);
        ShopPlan plan;
        plan.customerItem = trip.item;
        ClerkWorld world({{1}, {2}}, plan, oneClerk());
        NPCAIclerk& clerk = world.clerk();
        game::NPCAIClient& customer = world.customer();
        engine::Node& customerHand = customer.CashPlace->node();

        ASSERT_GT(world.stepUntil([&] { return clerk.RawItemInHand.exists(); }), 0);
        engine::Ref<engine::SceneObject> item = clerk.RawItemInHand;
        EXPECT_EQ(item->node().parent(), &clerk.CashPlace->node());
        EXPECT_EQ(clerk.fixSword, trip.toAnvil);
        world.run(0.3 + kFrame);
        EXPECT_NEAR(glm::length(item->node().localPosition()), 0.0f, 1e-4f); // glided into the hands

        // Any station not meant for this item stays free for the whole trip; the claim comes within 1 s.
        auto wrongStationBusy = [&] {
            return world.machine(1).isCasting || world.anvil(1).isCasting ||
                   (trip.toAnvil ? world.machine(0).isCasting : world.anvil(0).isCasting);
        };
        bool wrongClaim = false;
        const double claimed = world.stepUntil([&] {
            wrongClaim = wrongClaim || wrongStationBusy();
            return clerk.CalledToMakeSword;
        });
        EXPECT_LE(claimed, 0.7 + kFrame);
        const bool rightBusy = trip.toAnvil ? world.anvil(0).isCasting : world.machine(0).isCasting;
        EXPECT_TRUE(rightBusy);
        EXPECT_EQ(trip.toAnvil ? world.anvil(0).currenClerk.get() : world.machine(0).currenClerk.get(),
                  &clerk);
        EXPECT_EQ(clerk.currentTimer, clerk.StartStandTimer);

        ASSERT_GT(world.stepUntil([&] {
            wrongClaim = wrongClaim || wrongStationBusy();
            return clerk.SwordInHand.exists();
        }),
                  0);
        const Vec3 stand =
            (trip.toAnvil ? *world.anvil(0).StandingPos : *world.machine(0).StandingPos).position();
        EXPECT_NEAR(glm::distance(clerk.node().position(), stand), 0.0f, 0.5f);
        EXPECT_NEAR(glm::distance(clerk.node().forward(), Vec3(0, 0, -1)), 0.0f, 1e-4f);
        engine::Ref<engine::SceneObject> sword = clerk.SwordInHand;
        EXPECT_EQ(sword.get() == item.get(), trip.toAnvil); // the anvil repairs the very sword
        EXPECT_EQ(world.sink->count("MakeSword"), trip.toAnvil ? 0u : 1u);
        world.run(0.3 + kFrame);
        EXPECT_EQ(sword->node().parent(), &clerk.CashPlace->node());
        EXPECT_NEAR(glm::length(sword->node().localPosition()), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(sword->node().localEulerAngles(), trip.turn), 0.0f, 1e-3f);

        ASSERT_GT(world.stepUntil([&] { return world.sink->contains("DROP TO CUSTOMER"); }, 1.0), 0);
        EXPECT_FALSE(clerk.CalledToMakeSword);
        ASSERT_GT(world.stepUntil([&] {
            wrongClaim = wrongClaim || wrongStationBusy();
            return clerk.currentJob == nullptr;
        }),
                  0);
        EXPECT_FALSE(wrongClaim);
        EXPECT_FALSE(world.anyStationBusy());
        EXPECT_EQ(sword->node().parent(), &customerHand);
        EXPECT_TRUE(world.counter()._queue.empty());
        EXPECT_NEAR(glm::distance(clerk.node().position(), kServePoint), 0.0f, 0.5f);
        EXPECT_FALSE(clerk.SwordInHand.exists() || clerk.RawItemInHand.exists() ||
                     clerk.currentCounter.exists());
        EXPECT_TRUE(clerk.isInvoking("checkForJob"));
        EXPECT_FALSE(clerk.isInvoking("UpdateStatus"));
    }
}

TEST(NPCAIclerkTest, ABrokenSwordWaitsForAnAnvilEvenWhenEveryMachineIsFree) {
    ShopPlan plan;
    plan.customerItem = "BrokenSword";
    ClerkWorld world({{1}, {2}}, plan, oneClerk());
    NPCAIclerk& clerk = world.clerk();
    world.anvil(0).isCasting = world.anvil(1).isCasting = true; // both taken by others
    world.customer();
    ASSERT_GT(world.stepUntil([&] { return clerk.RawItemInHand.exists(); }), 0);
    const Vec3 waitingAt = clerk.node().position();
    world.run(4);
    EXPECT_FALSE(clerk.CalledToMakeSword);
    EXPECT_FALSE(world.machine(0).isCasting || world.machine(1).isCasting);
    EXPECT_NEAR(glm::distance(clerk.node().position(), waitingAt), 0.0f, 1e-4f);
    EXPECT_EQ(clerk.RawItemInHand->node().parent(), &clerk.CashPlace->node());

    world.anvil(1).isCasting = false;
    const double claimed = world.stepUntil([&] { return clerk.CalledToMakeSword; }, 3);
    EXPECT_GT(claimed, 0);
    EXPECT_LE(claimed, 1.0 + kFrame);
    EXPECT_EQ(world.anvil(1).currenClerk.get(), &clerk);
}

TEST(NPCAIclerkTest, AWalkingClerkBobsSevenPercentTallerAndStandsAtItsOwnScaleAtRest) {
    ClerkWorld world({{}}, {}, oneClerk());
    NPCAIclerk& clerk = world.clerk();
    clerk.node().setLocalScale(Vec3(1.0f));
    world.run(1.5);
    EXPECT_TRUE(clerk.standing);
    EXPECT_EQ(clerk.node().localScale(), clerk.OgScale);
    world.postJob("misc-walk");
    clerk.agent->speed = 1; // a long walk to the counter
    float tallest = 0;
    world.stepUntil([&] {
        tallest = std::max(tallest, clerk.node().localScale().y);
        return clerk.mySlider->object().activeSelf();
    });
    // 7 % over the scale of the moment, which a bob that has not quite settled can leave a hair above 1.
    EXPECT_NEAR(tallest, 1.07f, 0.002f);
    EXPECT_FALSE(clerk.standing);
    world.run(0.5);
    EXPECT_TRUE(clerk.standing);
    EXPECT_EQ(clerk.node().localScale(), clerk.OgScale);
}

// Where the first clerk is when it goes, and whether the customer still gets a sword from the second.
struct Leaving {
    std::string when;
    std::function<bool(ClerkWorld&)> moment;
    bool swordDelivered;
};

TEST(NPCAIclerkTest, AClerkThatGoesMidJobLeavesItsCustomerToTheNextClerk) {
    const std::vector<Leaving> cases = {
        {"on its way to the counter", [](ClerkWorld& w) { return w.clerk().currentJob != nullptr; }, true},
        {"holding the item", [](ClerkWorld& w) { return w.clerk().RawItemInHand.exists(); }, false},
        {"walking to the claimed machine", [](ClerkWorld& w) { return w.clerk().CalledToMakeSword; }, false},
        {"while the machine works", [](ClerkWorld& w) { return w.machine().startTimer; }, false},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.when);
        ClerkWorld world(
            {{}}, {},
            json::array({clerkObject("Clerk", Vec3(0, 0, 0)), clerkObject("Second", Vec3(0, 0, -6))}));
        game::NPCAIClient& customer = world.customer();
        engine::Ref<game::NPCAIClient> customerRef(customer);
        ASSERT_GT(world.stepUntil([&] { return c.moment(world); }), 0);
        std::shared_ptr<Job> job = world.clerk().currentJob;
        world.scene->destroy(world.clerk().object());
        EXPECT_FALSE(world.manager().ClientJobs.empty());
        EXPECT_EQ(world.manager().ClientJobs.front(), job);
        EXPECT_EQ(job->JobItem.exists(), c.swordDelivered); // an item the clerk took is gone with it

        NPCAIclerk& second = world.clerk("Second");
        ASSERT_GT(world.stepUntil([&] { return world.counter()._queue.empty(); }), 0);
        EXPECT_EQ(world.sink->contains("DROP TO CUSTOMER"), c.swordDelivered);
        EXPECT_TRUE(customerRef.exists());
        ASSERT_GT(world.stepUntil([&] { return second.currentJob == nullptr; }), -1);
        world.run(3); // past any hand-back of a station that was still working
        EXPECT_FALSE(world.anyStationBusy());
        for (engine::Node* child : world.machine().node().children())
            EXPECT_EQ(child->object().getComponent<game::Item>(), nullptr) << child->object().name();
    }
}

} // namespace
