#pragma once
// The bills an agent carries: a fixed set of pieces under the stack node that can show a share of an
// amount, take pieces flown in from elsewhere, and go back to the layout it had when first activated.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Reflect.h"

#include <functional>
#include <vector>

namespace game {

class MoneyStack : public engine::Component {
    ENGINE_COMPONENT(MoneyStack)
public:
    std::vector<engine::Ref<engine::Node>> money; // own pieces; all children when left empty
    float flySpeed = 1;
    float activeCount = 0;
    std::vector<engine::Vec3> pos; // local position of each piece, recorded when first activated
    engine::Vec3 startPos{0.0f};   // local position of the stack node, recorded when first activated
    int StackSize = 0;             // pieces the stack holds; written only by the stack

    // Flies pieces of moneyObjs into this stack; run it as a routine of the caller's own component.
    engine::Routine FillMoney(std::vector<engine::Ref<engine::Node>> moneyObjs, int stackSize, float amount,
                              float time, bool addToTotal, std::function<void()> Callback);
    void FillAmount(float amount, float max);
    void MoveTo(engine::Vec3 pos, float time, std::function<void()> Callback);
    void ResetStack();
    std::vector<engine::Ref<engine::Node>>& GetStack() {
        setUp();
        return money;
    }

    void onStart() override;
    static void reflect(engine::Reflect<MoneyStack>& r);

private:
    void setUp(); // once: the pieces (all children when none are set) and their layout

    bool setUp_ = false;
};

} // namespace game
