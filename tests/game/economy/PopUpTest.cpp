// The confirmation popup: made once from its stored template under the "Hover" canvas, shown at the
// pointer, and paying only the purchase it shows now.
#include "game/economy/PopUp.h"

#include "engine/assembly/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/economy/BankManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using game::BankManager;
using game::PopUp;

namespace {

constexpr float kDt = 0.02f;

// Builds a scene with a tagged canvas and a bank, but no popup template. Each test that wants a
// popup calls storePopupTemplate itself, so the last test can run without one.
class PopUpTest : public ::testing::Test {
protected:
    PopUpTest() {
        hover = &scene.createObject("Hover");
        hover->setTag("Hover");
        hover->addComponent<Canvas>();
        bank = &scene.createObject("Bank").addComponent<BankManager>();
        // The coins are set before the first step. The tests then expect GetCurrentCoins to give
        // 1000 less whatever was paid.
        bank->currency.initialCoin = 1000;
        scene.step(kDt);
    }
    void storePopupTemplate() {
        SceneObject& t = scene.createTemplate("Popup/popup");
        t.addComponent<UiRect>();
        SceneObject& b = scene.createObject("Confirm", &t.node());
        b.addComponent<UiRect>();
        Button& button = b.addComponent<Button>();
        Text& price = scene.createObject("Price", &t.node()).addComponent<Text>();
        Text& level = scene.createObject("Level", &t.node()).addComponent<Text>();
        PopUp& p = t.addComponent<PopUp>();
        // The three references point at the template's own children. The tests read the popup's
        // button and texts through the same fields on PopUp::instance.
        p.btn.reset(&button);
        p.pricetxt.reset(&price);
        p.leveltxt.reset(&level);
    }
    void pointAt(Vec2 screen) {
        scene.input().moveTo(screen);
        scene.step(kDt);
    }
    void show(const std::string& level, float price, const std::string& name) {
        // The name is captured by copy because the callback runs at a later click, when the string
        // passed to show may be gone.
        PopUp::ShowPopup(scene, level, price, [this, name] { paid.push_back(name); });
    }
    int popupCount() const { return static_cast<int>(scene.findAll<PopUp>().size()); }

    Scene scene;
    SceneObject* hover = nullptr;
    BankManager* bank = nullptr;
    std::vector<std::string> paid;
};

TEST_F(PopUpTest, MadeOnceUnderTheCanvasAtThePointer) {
    storePopupTemplate();
    pointAt({300, 400});
    show("Level 2", 250, "first");
    ASSERT_TRUE(PopUp::instance.exists());
    PopUp& popup = *PopUp::instance;
    EXPECT_EQ(popup.node().parent(), &hover->node());
    EXPECT_EQ(popup.object().getComponent<UiRect>()->screenPosition(), Vec2(300, 400));
    EXPECT_EQ(popup.pricetxt->text, "250");
    EXPECT_EQ(popup.leveltxt->text, "Level 2");

    PopUp::HidePopup();
    EXPECT_FALSE(popup.object().activeSelf());
    pointAt({50, 60});
    show("Level 3", 12.3f, "second");
    // The same address as before means the hidden popup was shown again, not replaced by a second
    // one.
    EXPECT_EQ(PopUp::instance.get(), &popup);
    EXPECT_TRUE(popup.object().activeSelf());
    EXPECT_EQ(popup.object().getComponent<UiRect>()->screenPosition(), Vec2(50, 60));
    // 12.3f widened to a double is about 12.30000019, so formatting it as a double with enough
    // digits would show the extra ones.
    EXPECT_EQ(popup.pricetxt->text, "12.3") << "the price as written, not its float widened to a double";
    EXPECT_EQ(popupCount(), 1);
}

TEST_F(PopUpTest, AClickPaysOnlyTheLastPurchaseShownAndOnlyOnce) {
    storePopupTemplate();
    show("Level 1", 100, "first");
    show("Level 2", 300, "second");
    // One click after two shows must take 300 and leave 700. If the first purchase were still
    // attached, 100 more would go and "first" would be in the list too.
    PopUp::instance->btn->click();
    EXPECT_EQ(bank->GetCurrentCoins(), 700.0f);
    EXPECT_EQ(paid, std::vector<std::string>{"second"});
    EXPECT_TRUE(PopUp::instance->object().activeSelf()) << "the popup stays open";
}

TEST_F(PopUpTest, AShortBalanceRunsNothing) {
    storePopupTemplate();
    // The price is one coin above the balance of 1000, the smallest whole shortfall.
    show("Level 9", 1001, "dear");
    PopUp::instance->Onclick();
    EXPECT_EQ(bank->GetCurrentCoins(), 1000.0f);
    EXPECT_TRUE(paid.empty());
}

TEST_F(PopUpTest, WithoutItsTemplateThereIsNoPopup) {
    show("Level 1", 100, "first");
    // The instance is static and shared by every test in the process, so this also needs popups
    // from earlier tests to be gone along with their scenes.
    EXPECT_FALSE(PopUp::instance.exists());
    EXPECT_EQ(popupCount(), 0);
    PopUp::HidePopup(); // nothing to hide
}

} // namespace
