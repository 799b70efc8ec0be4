/*
 * Runs a clerk through one job at a time: poll for a job, walk to the customer, wait, take the
 * item, have it worked at a station, and carry the sword back. Each step schedules the next
 * through a named timer, an arrival callback or a delayed tween call. A finished sword comes in
 * through GiveCastedSword, which does not start the delivery itself; the next UpdateStatus tick
 * sees it and does. The references that describe the job are cleared together in endJob, which has
 * to run after the counter has been served and before polling resumes.
 */
#include "game/workshop/NPCAIclerk.h"

#include "engine/assembly/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Log.h"
#include "game/frame/KorrExtensions.h"
#include "game/shopfloor/Counter.h"
#include "game/shopfloor/CounterManager.h"
#include "game/shopfloor/Job.h"
#include "game/workshop/Anvil.h"
#include "game/workshop/CastingMachine.h"
#include "game/workshop/HoverSlider.h"
#include "game/workshop/SwordFlash.h"
#include "game/workshop/Table.h"

#include <algorithm>
#include <stdexcept>

namespace game {

ENGINE_DEFINE_COMPONENT(NPCAIclerk)

namespace {

// The clerk serves from the -z side of the customer's spot, facing it.
const engine::Vec3 kServeOffset{0.0f, 0.0f, -5.0f};
const engine::Vec3 kFaceCustomer{0.0f, 0.0f, 1.0f};
const engine::Vec3 kFaceStation{0.0f, 0.0f, -1.0f};
// Both offsets are added to the clerk's world position before projection: waitShow uses this one,
// onUpdate the next.
const engine::Vec3 kWaitSliderOffset{0.4f, 1.2f, 0.0f};
const engine::Vec3 kSliderOffset{0.6f, 2.0f, 0.0f};
const engine::Vec3 kRepairedTurn{0.0f, 0.0f, 0.0f};
const engine::Vec3 kCastTurn{0.0f, 90.0f, 0.0f};
constexpr float kPollInterval = 1.0f;
constexpr float kStatusInterval = 1.0f;
constexpr float kReleaseDelay = 1.0f;
// Equals two kBobTime halves, one up and one down, so a walking clerk bobs without a pause.
constexpr float kBobInterval = 0.4f;
constexpr float kBobTime = 0.2f;
constexpr float kBobHeight = 1.07f;

// Falls back to the counter's own node when no standing position is set. A spot at (2, 0, 10)
// gives a serving point of (2, 0, 5).
engine::Vec3 servePoint(const Counter& counter) {
    const engine::Node& spot = counter.standingPos ? *counter.standingPos : counter.node();
    return spot.position() + kServeOffset;
}

template <class Station> engine::Vec3 standingPoint(const Station& station) {
    return (station.StandingPos ? *station.StandingPos : station.node()).position();
}

} // namespace

// ---- start -----------------------------------------------------------------------------------------------

void NPCAIclerk::onCreate() {
    currentJob.reset();
    agent.reset(object().getComponent<engine::NavAgent>());
    // Taken before the first bob, because every bob stretches the current scale and then returns
    // to this one.
    OgScale = node().localScale();
    cam.reset(scene().mainCamera());
}

void NPCAIclerk::onStart() {
    currentJob.reset();
    agent.reset(object().getComponent<engine::NavAgent>());
    HoverSlider::show(mySlider, false);
    invokeRepeating("UpdateifStanding", 1.0f, kBobInterval);
    // A single call, not a repeating one: checkForJob arms itself again only while it finds no
    // job.
    invoke("checkForJob", kPollInterval);
}

// ---- taking a job ----------------------------------------------------------------------------------------

void NPCAIclerk::checkForJob() {
    // A poll that fires during a job must not replace that job. It does not re-arm either; polling
    // resumes after endJob.
    if (currentJob) {
        scene().log().write("Current Job is Not Null");
        return;
    }
    if (CounterManager::instance) currentJob = CounterManager::instance->GetJob(*this);
    if (currentJob && !currentJob->counter) currentJob.reset(); // a job without a counter cannot be served
    if (!currentJob) {
        invoke("checkForJob", kPollInterval);
        return;
    }
    cancelInvoke("checkForJob");
    if (scene().log().wants("CurrentJob"))
        scene().log().write("CurrentJob" + currentJob->jobName + ", " + currentJob->counter->object().name());
    ClientCalling(*currentJob->counter, StartStandTimer);
}

void NPCAIclerk::ClientCalling(Counter& from, float wait) {
    currentCounter.reset(&from);
    scene().log().write("ClienTCalling");
    if (!agent) throw std::logic_error("clerk \"" + object().name() + "\" has no NavAgent to walk with");
    startRoutine(KorrExtensions::GoTo(*agent, servePoint(from), kFaceCustomer, [this, wait] {
        // The slider and the pickup run side by side over the same wait. The pickup has its own
        // timer, so a clerk without a slider still goes on with the job.
        startRoutine(waitShow(wait));
        scene().tweens().delayedCall(*this, wait, [this] { pickUpItem(); });
    }));
}

void NPCAIclerk::pickUpItem() {
    if (currentJob && currentJob->JobItem) {
        currentJob->JobItem->node().setParent(CashPlace ? &CashPlace->node() : &node(), true);
        RawItemInHand = currentJob->JobItem;
    }
    // Nothing to work on, as with a potion customer or a job whose item was lost with an earlier
    // clerk. UpdateStatus is not started on this path; the customer is simply released a second
    // later.
    if (!RawItemInHand) {
        scene().tweens().delayedCall(*this, kReleaseDelay, [this] { releaseEmptyHandedCustomer(); });
        return;
    }
    // The SwordFlash component tells a sword to be repaired from raw metal, and so decides between
    // anvil and casting machine for the whole job.
    fixSword = RawItemInHand->getComponent<SwordFlash>() != nullptr;
    scene().tweens().moveLocal(RawItemInHand->node(), engine::Vec3(0.0f), 0.3f, engine::Ease::InOutSine);
    invokeRepeating("UpdateStatus", kStatusInterval, kStatusInterval);
}

void NPCAIclerk::releaseEmptyHandedCustomer() {
    // Must come before endJob, which clears currentCounter.
    if (currentCounter) currentCounter->ReleaseClientDirectly();
    endJob();
    invoke("checkForJob", kPollInterval);
}

void NPCAIclerk::endJob() {
    currentJob.reset();
    SwordInHand.reset();
    currentCounter.reset();
    RawItemInHand.reset();
}

// ---- to a station and back -------------------------------------------------------------------------------

void NPCAIclerk::UpdateStatus() {
    // Ticks once a second from pickup to delivery. While no station is free each tick tries again;
    // after a claim the ticks do nothing until a sword is in hand. Clearing CalledToMakeSword here
    // lets the next job claim a station.
    if (CheckifIHaveItems()) {
        DropItems();
        CalledToMakeSword = false;
    } else if (fixSword) {
        GoFixSword();
    } else {
        GoMakeSword();
    }
}

bool NPCAIclerk::CheckifIHaveItems() const {
    return SwordInHand.exists();
}

void NPCAIclerk::GoMakeSword() {
    if (CalledToMakeSword) return;
    // The argument picks the kind of station: true for a casting machine, false for an anvil. If
    // none is found nothing has been claimed, and the next tick asks again.
    CurrentTablePos = Table::instance ? Table::instance->GetTableFilledPos(true) : std::nullopt;
    if (!CurrentTablePos || !RawItemInHand) return;
    // Search and claim in one step, so no other clerk can take the same machine.
    CastingMachine& machine = *CurrentTablePos->machine;
    CalledToMakeSword = true;
    machine.currenClerk.reset(this);
    machine.isCasting = true;
    GoTo(standingPoint(machine), kFaceStation, [this] { MakeSword(); });
    // Equal values make the ratio in onUpdate exactly 1, so the slider's fill is set to full at
    // once.
    currentTimer = StartStandTimer;
}

void NPCAIclerk::GoFixSword() {
    if (CalledToMakeSword) return;
    CurrentTablePos = Table::instance ? Table::instance->GetTableFilledPos(false) : std::nullopt;
    if (!CurrentTablePos || !RawItemInHand) return;
    Anvil& anvil = *CurrentTablePos->anvil;
    // Set before the walk starts, because UpdateStatus keeps ticking on the way and would
    // otherwise claim a second anvil.
    CalledToMakeSword = true;
    anvil.currenClerk.reset(this);
    anvil.isCasting = true;
    GoTo(standingPoint(anvil), kFaceStation, [this] { FixSword(); });
    currentTimer = StartStandTimer;
}

void NPCAIclerk::MakeSword() {
    scene().log().write("MakeSword");
    // CurrentTablePos has been kept since the claim, so the item goes to the very machine that was
    // reserved.
    if (CurrentTablePos && CurrentTablePos->machine) CurrentTablePos->machine->GiveItem(RawItemInHand.get());
}

void NPCAIclerk::FixSword() {
    if (CurrentTablePos && CurrentTablePos->anvil) CurrentTablePos->anvil->GiveItem(RawItemInHand.get());
}

void NPCAIclerk::GiveCastedSword(engine::SceneObject& obj, bool repaired) {
    // This reference is the signal UpdateStatus waits for; the tweens below only move the sword
    // into the hand.
    SwordInHand.reset(&obj);
    obj.node().setParent(CashPlace ? &CashPlace->node() : &node(), true);
    engine::Tweens& tweens = scene().tweens();
    tweens.jumpLocal(obj.node(), engine::Vec3(0.0f), 3.0f, 1, 0.3f, engine::Ease::InOutSine);
    tweens.rotateLocal(obj.node(), repaired ? kRepairedTurn : kCastTurn, 0.2f);
}

void NPCAIclerk::DropItems() {
    scene().log().write("DROP TO CUSTOMER");
    // SwordInHand stays set until the handover, so a further tick would start this walk again.
    cancelInvoke("UpdateStatus");
    if (!currentCounter) return;
    GoTo(servePoint(*currentCounter), kFaceCustomer, [this] { handOverSword(); });
}

void NPCAIclerk::handOverSword() {
    // The counter takes the sword first, since endJob drops both references.
    if (currentCounter) currentCounter->GiveItemToClient(SwordInHand.get());
    endJob();
    invoke("checkForJob", kPollInterval);
}

// ---- walking ---------------------------------------------------------------------------------------------

void NPCAIclerk::GoTo(engine::Vec3 destination, engine::Vec3 lookDir,
                      std::function<void()> OnReachedCallback) {
    if (!agent) throw std::logic_error("clerk \"" + object().name() + "\" has no NavAgent to walk with");
    agent->setDestination(destination);
    // Starts a new arrival watch without stopping an earlier one, so a walk should begin only
    // after the previous one has arrived.
    startRoutine(TrackDistance(lookDir, std::move(OnReachedCallback)));
}

// Asked at every frame's end without waking the clerk's arrival watch: the watch goes on only once the
// clerk stands where it was sent. A walking clerk is told by its velocity alone, before the node's world
// position is worked out.
bool NPCAIclerk::arrived(const void* clerk) {
    const auto& self = *static_cast<const NPCAIclerk*>(clerk);
    const engine::NavAgent* walker = self.agent.get();
    // The squared distance is held against the plain stopping distance: with 0.25, a clerk 0.5
    // away has arrived. The negated comparison matches the test in TrackDistance, so both give the
    // same answer.
    return walker && engine::lengthSquared(walker->velocity()) == 0.0f &&
           !(engine::distanceSquared(walker->destination(), self.node().position()) >
             walker->getStoppingDistance());
}

engine::Routine NPCAIclerk::TrackDistance(engine::Vec3 lookDir, std::function<void()> OnReachedCallback) {
    for (;;) {
        co_await engine::endOfFrameWhen(&arrived, this);
        const engine::NavAgent* walker = agent.get();
        // Tested again after waking, so the callback runs only if the clerk still stands at its
        // destination.
        if (!walker || engine::lengthSquared(walker->velocity()) != 0.0f) continue;
        if (engine::distanceSquared(walker->destination(), node().position()) > walker->getStoppingDistance())
            continue;
        break;
    }
    scene().log().write("<color=green> Reached </color>");
    // Turned before the callback, which may already send the clerk elsewhere.
    node().setForward(lookDir);
    if (OnReachedCallback) OnReachedCallback();
}

bool NPCAIclerk::IsAgentStandingwhereItShould() const {
    return agent && agent->remainingDistance() <= agent->getStoppingDistance() &&
           engine::lengthSquared(agent->velocity()) == 0.0f;
}

void NPCAIclerk::UpdateifStanding() {
    if (agent && engine::lengthSquared(agent->velocity()) != 0.0f) {
        engine::Tweens& tweens = scene().tweens();
        // With a height of 1 the clerk rises to 1.07 in 0.2 seconds and sinks back in another 0.2.
        tweens.scaleY(node(), kBobHeight * node().localScale().y, kBobTime).onComplete(*this, [this] {
            scene().tweens().scaleLocal(node(), OgScale, kBobTime);
        });
        standing = false;
        return;
    }
    node().setLocalScale(OgScale);
    standing = true;
}

// ---- sliders ---------------------------------------------------------------------------------------------

engine::Routine NPCAIclerk::waitShow(float total) {
    co_await engine::nextFrame();
    float timer = total;
    HoverSlider::show(mySlider, true);
    while (timer >= 0) {
        // The bar runs from full to empty: with a total of 5, two seconds in, it shows 3 / 5 =
        // 0.6. A total of zero shows an empty bar instead of dividing by zero.
        timer -= deltaTime();
        if (mySlider) {
            placeSlider(kWaitSliderOffset);
            HoverSlider::setFill(sliderImg, total > 0 ? timer / total : 0.0f);
        }
        co_await engine::nextFrame();
    }
    HoverSlider::show(mySlider, false);
}

void NPCAIclerk::onUpdate() {
    if (!mySlider) return;
    // A hidden slider is neither drawn nor hit; the wait shows it and places it in the same frame.
    if (mySlider->object().activeInHierarchy()) placeSlider(kSliderOffset);
    if (!sliderImg) return;
    // StartStandTimer is bounded to positive values in reflect, which keeps this division valid.
    const float ratio = currentTimer / StartStandTimer;
    if (ratio == 1.0f) {
        sliderImg->fillAmount = 1.0f;
        return;
    }
    const float fill = sliderImg->fillAmount;
    // Eases toward the ratio: from 0.1 toward 0.5 with a frame of 0.05 seconds, the step is 0.4 x
    // 0.1, giving 0.14. The clamp makes frames of half a second or longer land on the ratio
    // instead of overshooting.
    sliderImg->fillAmount = fill + (ratio - fill) * std::clamp(2.0f * deltaTime(), 0.0f, 1.0f);
}

void NPCAIclerk::placeSlider(engine::Vec3 offset) {
    // The main camera is looked up again when the one cached in onCreate is missing.
    HoverSlider::place(mySlider, cam ? cam.get() : scene().mainCamera(), node().position() + offset);
}

std::shared_ptr<Job> NPCAIclerk::GetCurrentJo() const {
    return currentJob;
}

// ---- leaving mid-job -------------------------------------------------------------------------------------

void NPCAIclerk::onDestroy() {
    handJobBack();
}

// A clerk that goes mid-job puts its job back at the head of the list, so the next job poll serves the
// customer still waiting at the counter. An item this clerk already took is lost with it (or left with a
// station that will drop it), so the next clerk releases that customer instead of waiting for an item.
void NPCAIclerk::handJobBack() {
    if (CalledToMakeSword && CurrentTablePos && RawItemInHand &&
        RawItemInHand->node().isDescendantOf(node())) {
        // Claimed a station but never handed it the item: nothing will ever come to free it.
        if (fixSword && CurrentTablePos->anvil && CurrentTablePos->anvil->currenClerk == this)
            CurrentTablePos->anvil->isCasting = false;
        // Freed only while this clerk is still the one registered, so another clerk's claim is
        // left alone.
        if (!fixSword && CurrentTablePos->machine && CurrentTablePos->machine->currenClerk == this)
            CurrentTablePos->machine->isCasting = false;
    }
    if (!currentJob) return;
    // RawItemInHand is filled in pickUpItem and cleared in endJob, so a non-null pointer means the
    // item has left the customer.
    if (RawItemInHand.raw() != nullptr) currentJob->JobItem.reset();
    if (CounterManager::instance) {
        auto& jobs = CounterManager::instance->ClientJobs;
        jobs.insert(jobs.begin(), currentJob);
    }
    // With the job let go, a second call cannot put it on the list twice.
    currentJob.reset();
}

// The timers find their methods by these names, so renaming checkForJob, UpdateifStanding or
// UpdateStatus also means changing the strings passed to invoke, invokeRepeating and cancelInvoke.
void NPCAIclerk::reflect(engine::Reflect<NPCAIclerk>& r) {
    r.field("particle", &NPCAIclerk::particle)
        .field("CashPlace", &NPCAIclerk::CashPlace)
        .field("minimumCashTake", &NPCAIclerk::minimumCashTake)
        .field("StartStandTimer", &NPCAIclerk::StartStandTimer)
        .bounded(engine::NumberBounds::positive())
        .field("SliderPrefab", &NPCAIclerk::SliderPrefab)
        .field("mySlider", &NPCAIclerk::mySlider)
        .field("sliderImg", &NPCAIclerk::sliderImg)
        .method("checkForJob", &NPCAIclerk::checkForJob)
        .method("UpdateifStanding", &NPCAIclerk::UpdateifStanding)
        .method("UpdateStatus", &NPCAIclerk::UpdateStatus)
        .method("DropItems", &NPCAIclerk::DropItems)
        .method("GoMakeSword", &NPCAIclerk::GoMakeSword)
        .method("GoFixSword", &NPCAIclerk::GoFixSword)
        .method("MakeSword", &NPCAIclerk::MakeSword)
        .method("FixSword", &NPCAIclerk::FixSword)
        .method("CheckifIHaveItems", &NPCAIclerk::CheckifIHaveItems)
        .method("IsAgentStandingwhereItShould", &NPCAIclerk::IsAgentStandingwhereItShould);
}

} // namespace game
