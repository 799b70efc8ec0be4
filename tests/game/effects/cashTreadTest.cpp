// The cash conveyor: its stamp and rack sends each take the bills in turn, each with its own turn.
#include "game/effects/cashTread.h"

#include "engine/assembly/Scene.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using game::cashTread;

namespace {

// Builds a belt with three bills, each a child object with its own animator, listed in cashOntread
// in creation order. The tests send bills and read the result back through the animators' trigger
// counts, since a fired trigger shows as a count one higher than before. Turn order is checked
// with billTriggered, which compares the counts with those the caller kept from the previous look.
class cashTreadTest : public ::testing::Test {
protected:
    cashTreadTest() {
        SceneObject& belt = scene.createObject("Belt");
        tread = &belt.addComponent<cashTread>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& bill = scene.createObject("Bill" + std::to_string(i), &belt.node());
            tread->cashOntread.emplace_back(&bill.addComponent<Animator>());
        }
    }
    // The one bill whose trigger count went up since the last look, or -1 for none or several.
    int billTriggered(const char* trigger, std::vector<int>& seen) const {
        // Every bill is read even after a change is found, so two bills firing at once give -1
        // instead of the last one. With seen at {1, 0, 0} and counts now {1, 1, 0}, the result is
        // 1 and seen becomes {1, 1, 0}.
        int fired = -1, changes = 0;
        for (int i = 0; i < 3; ++i) {
            const int now = tread->cashOntread[i]->triggerCount(trigger);
            if (now != seen[i]) fired = i, ++changes;
            seen[i] = now;
        }
        return changes == 1 ? fired : -1;
    }
    Scene scene;
    cashTread* tread = nullptr;
};

TEST_F(cashTreadTest, StampAndRackTakeTheBillsInTurnEachWithItsOwnTurn) {
    struct Send {
        bool toStamp;
        int bill;
    };
    // The fifth send tells separate turns from a shared one: three stamps and one rack have gone
    // out, so a shared turn would pick bill 1, while the stamp's own turn has wrapped to bill 0.
    const std::vector<Send> sends = {{true, 0},  {true, 1},  {true, 2},  {false, 0}, {true, 0},
                                     {false, 1}, {false, 2}, {false, 0}, {true, 1},  {false, 1}};
    // Kept outside the loop, one list per trigger, because each look is a difference from the one
    // before.
    std::vector<int> stamped(3, 0), racked(3, 0);
    for (size_t i = 0; i < sends.size(); ++i) {
        SCOPED_TRACE("send " + std::to_string(i));
        if (sends[i].toStamp) {
            tread->SendToAnim();
            EXPECT_EQ(billTriggered("toStamp", stamped), sends[i].bill);
            EXPECT_EQ(billTriggered("toRack", racked), -1);
        } else {
            tread->SendToRack();
            EXPECT_EQ(billTriggered("toRack", racked), sends[i].bill);
            EXPECT_EQ(billTriggered("toStamp", stamped), -1);
        }
    }
}

TEST_F(cashTreadTest, DirectSendsFireOnTheGivenBillAndLeaveTheTurnsAlone) {
    tread->CashStart(2);
    tread->CashEnd(1);
    EXPECT_EQ(tread->cashOntread[2]->triggerCount("toStamp"), 1);
    EXPECT_EQ(tread->cashOntread[1]->triggerCount("toRack"), 1);
    EXPECT_EQ(tread->x, 0);
    EXPECT_EQ(tread->t, 0);
    // Two direct sends have gone out, yet the first send by turn still starts at bill 0.
    tread->SendToAnim();
    EXPECT_EQ(tread->cashOntread[0]->triggerCount("toStamp"), 1);
}

TEST_F(cashTreadTest, ABillThatIsNotThereIsSkippedAndTheTurnsGoOn) {
    // 3 is one past the last bill and -1 lies before the first, so both ends of the range are
    // tried.
    EXPECT_NO_THROW(tread->CashStart(3));
    EXPECT_NO_THROW(tread->CashEnd(-1));
    // Only the bill goes; its entry stays in the list, so bill 2 keeps its index.
    scene.destroy(tread->cashOntread[1]->object());
    tread->SendToAnim();
    tread->SendToAnim(); // bill 1 is gone: its turn passes
    tread->SendToAnim();
    EXPECT_EQ(tread->cashOntread[0]->triggerCount("toStamp"), 1);
    EXPECT_EQ(tread->cashOntread[2]->triggerCount("toStamp"), 1);
    EXPECT_EQ(tread->x, 3);
    tread->cashOntread.clear();
    EXPECT_NO_THROW(tread->SendToAnim()); // an empty belt has no bill to send
}

} // namespace
