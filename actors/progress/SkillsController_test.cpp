/*
 * Runs the roll skill and its HUD button frame by frame against real components: a test sets
 * buttons and axes on a simulated input player, lets frames pass, then reads back stamina, the
 * running sequence and the toasts on screen. The first fixture writes its templates and texts to
 * disk before it creates the objects that need them, and builds the survivor with its
 * collaborators before the skills controller is initialised. Time advances only through Frames, so
 * the expected results rest on counting frames against the roll, wait and cooldown lengths. The
 * second fixture needs no survivor: it sets the cooldown on the button directly and looks at the
 * touch button, the fill image and the sounds played.
 */
#include "actors/progress/SkillsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/player/RollSequence.h"
#include "actors/progress/ActiveSkillButtonUI.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "core/input/InputActions.h"
#include "core/input/InputController.h"
#include "core/pools/Prefabs.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Selectable.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "ui/GameUI.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/toasts/ImportantInfoMessageManager.h"
#include "ui/toasts/MessageTemplateUI.h"
#include "ui/widgets/WidgetTesting.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
namespace ids = InputActions;

// At 0.02 s a frame, 5 frames cover the 0.1 s wait for a direction, 10 the 0.2 s roll and 25 the
// 0.5 s cooldown.
constexpr float kFrame = 0.02f;

// A local survivor with a roll of 0.2 s and a 0.5 s cooldown, 100 stamina, a
// skills controller, and a UI root whose error toasts can be counted.
class SkillsControllerTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Input and the data path are static state shared by all tests, so both are set here and
        // put back in TearDown.
        platform::Input::Reset();
        m_input = &platform::Input::AddPlayer(0);
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        // The key is the one in SkillsController::LOW_STAMINA_KEY; its text is what the shortfall
        // test expects in the toast.
        WriteFile("localization/LOC_EN", "LOW_STAMINA_KEY,Not enough stamina\n");
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        // The m_text field names the child "Text"; ToastTexts reads the message through that link.
        WriteFile("templates/ErrorToast.json", R"({"name": "ErrorToast", "components": [
            {"type": "RectTransform"}, {"type": "MessageTemplateUI", "m_text": "Text"}],
            "children": [{"name": "Text", "components": [
              {"type": "RectTransform"}, {"type": "VantorText"}]}]})");
        // Toasts are parented here, so the children of this element are the toasts that ToastTexts
        // counts.
        m_toastArea = MakeElement(m_canvas, "Messages", {0, 0, 400, 300})->transform();
        GameObject::Create("GameUI")->AddComponent<GameUI>()->SetInfoMessagesParent(m_toastArea);
        auto* toasts = GameObject::Create("Toasts")->AddComponent<ImportantInfoMessageManager>();
        toasts->SetTemplates(Prefabs::Get("ErrorToast"), nullptr, nullptr);

        // The type RollSkill is what Rolling and Roll search for. The short times keep the tests
        // to a few dozen frames.
        WriteFile("templates/Roll.json", R"({"name": "Roll", "components": [
            {"type": "RollSequence", "sequenceType": "RollSkill", "sequencePriority": "Priority3",
             "m_animationTime": 0.2, "m_cooldown": 0.5}]})");
        survivor = MakeSurvivor({"Roll"});
        Frames(1, kFrame);
    }
    void TearDown() override {
        platform::Input::Reset();
        platform::Application::SetDataPath(m_previousDataPath);
        WidgetTest::TearDown();
    }

    // Points input, stamina and skills at the new survivor but leaves the `survivor` field alone.
    // Rolling and Roll read that field, so a caller that wants them to look at the new object must
    // store the result, as SetUp does.
    GameObject* MakeSurvivor(const std::vector<std::string>& sequences) {
        std::string list;
        // Builds the inside of a JSON array: one id gives "Roll" in quotes, further ids follow
        // after a comma, and no ids leave the array empty.
        for (const std::string& id : sequences)
            list += (list.empty() ? "\"" : ", \"") + id + "\"";
        // The counter gives each survivor its own template file, Survivor0 then Survivor1, so a
        // second one in the same test does not overwrite the first.
        const std::string name = "Survivor" + std::to_string(m_survivors++);
        WriteFile("templates/" + name + ".json",
                  R"({"name": ")" + name +
                      R"(", "components": [{"type": "SequencePlayer", "sequenceTemplates": [)" +
                      list + R"(]}, {"type": "ActorStateSwitcher"}]})");
        GameObject* go = platform::Instantiate(name);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a pointer.
        EXPECT_NE(go, nullptr);
        input = go->AddComponent<InputController>();
        auto* body = go->AddComponent<Survivor>();
        auto* record = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        {
            // The capture ends with this block, so log lines after the player setup are not caught
            // by it.
            platform::LogCapture quiet;
            record->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        }
        record->SetSurvivor(body);
        auto* vitals = go->AddComponent<VitalStatesController>();
        std::vector<std::unique_ptr<VitalState>> needs;
        needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Stamina, 0.0f, 100.0f));
        // The move hands the need over to the controller and leaves nothing here to point at, so
        // the raw pointer for the tests is fetched back from the controller.
        vitals->SetVitalStates(std::move(needs));
        stamina = vitals->GetVitalState(VitalStateTypes::Stamina);
        auto* switcher = go->GetComponent<ActorStateSwitcher>();
        switcher->Initialize(go);
        input->Initialize(true, go->transform(), nullptr, 0);
        skills = go->AddComponent<SkillsController>();
        // Comes last because the controller initialises only when the other parts and the Stamina
        // need are already there.
        skills->Initialize(switcher, go->GetComponent<SequencePlayer>(), input, vitals);
        return go;
    }

    // One frame with the roll button down, then one with it up.
    void PressRoll() {
        // The frame with the button up lets the next call count as a new press. One call takes
        // 0.04 s, which the tests include in their timing.
        m_input->SetButton(ids::Roll, true);
        Frames(1, kFrame);
        m_input->SetButton(ids::Roll, false);
        Frames(1, kFrame);
    }
    // Both axes are set together, so Stick(0, 0) is the idle stick that makes a press wait.
    void Stick(float x, float y) {
        m_input->SetAxis(ids::Move_Horizontal_Action, x);
        m_input->SetAxis(ids::Move_Vertical_Action, y);
    }
    bool Rolling() const {
        // Needed only as the output argument of the query; the answer is the returned flag.
        BaseSequence* running = nullptr;
        return survivor->GetComponent<SequencePlayer>()->IsSequenceRunning(
            SequenceTypes::RollSkill, SequenceRunningModes::Running, running);
    }
    // Null when the player has no such sequence or it is of another class. The tests use the
    // result unchecked, so they call this only after a roll has started.
    RollSequence* Roll() const {
        auto [found, sequence] =
            survivor->GetComponent<SequencePlayer>()->GetSequence(SequenceTypes::RollSkill);
        return found ? dynamic_cast<RollSequence*>(sequence) : nullptr;
    }
    // Lists the toasts still in the area, so the count carries on from one case to the next within
    // a test. Children without a message component are passed over.
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < m_toastArea->childCount(); ++i) {
            if (auto* toast = m_toastArea->GetChild(i)->GetComponent<MessageTemplateUI>())
                texts.push_back(toast->Text()->GetUnfixedText());
        }
        return texts;
    }

    // Set only by SetUp; the three pointers below follow the latest MakeSurvivor call.
    GameObject* survivor = nullptr;
    InputController* input = nullptr;
    VitalState* stamina = nullptr;
    SkillsController* skills = nullptr;

private:
    platform::InputPlayer* m_input = nullptr;
    platform::Transform* m_toastArea = nullptr;
    std::string m_previousDataPath;
    int m_survivors = 0;
};

// The stick is already pushed, so the roll starts without a wait. With 39 stamina the cost of 40
// cannot be met and nothing is taken; with exactly 40 the roll goes ahead and leaves 0. The toast
// count stays at 1 in the second case because the first toast is still there and no new one joins
// it.
TEST_F(SkillsControllerTest, ARollCostsFortyStaminaAndAShortfallOnlyShowsTheToast) {
    ASSERT_TRUE(skills->Initialized());
    EXPECT_FLOAT_EQ(skills->RollStaminaModifier(), -40.0f);
    Stick(1.0f, 0.0f);
    struct Case {
        float stamina;
        bool rolls;
        float left;
        size_t toasts;
    } cases[] = {
        {39.0f, false, 39.0f, 1},
        {40.0f, true, 0.0f, 1},
    };
    for (const Case& c : cases) {
        stamina->SetValue(c.stamina);
        PressRoll();
        EXPECT_EQ(Rolling(), c.rolls) << "with " << c.stamina;
        EXPECT_FLOAT_EQ(stamina->ActualValue(), c.left) << "with " << c.stamina;
        EXPECT_EQ(ToastTexts().size(), c.toasts) << "with " << c.stamina;
    }
    EXPECT_EQ(ToastTexts().front(), "Not enough stamina");
    // With this setup a stick pushed to the right gives a roll along the world's x axis.
    EXPECT_EQ(Roll()->Params()->WorldDirection(), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(SkillsControllerTest, PressesDuringTheRollOrItsCooldownCostNothing) {
    Stick(0.0f, 1.0f);
    PressRoll();
    ASSERT_TRUE(Rolling());
    EXPECT_FLOAT_EQ(stamina->ActualValue(), 60.0f);
    // The second press falls 0.04 s after the first, well within the 0.2 s roll; a second charge
    // would leave 20.
    PressRoll();
    EXPECT_FLOAT_EQ(stamina->ActualValue(), 60.0f) << "a press while rolling";

    // The roll lasts 0.2 s; its 0.5 s cooldown, run by the input controller,
    // hides the button's presses.
    Frames(10, kFrame);
    // Two presses and these 10 frames make 14 frames, or 0.28 s: past the end of the 0.2 s roll
    // but short of the 0.5 s cooldown.
    ASSERT_FALSE(Rolling());
    ASSERT_TRUE(input->RollInCooldown());
    PressRoll();
    EXPECT_FALSE(Rolling());
    EXPECT_FLOAT_EQ(stamina->ActualValue(), 60.0f) << "a press during the cooldown";

    // Stops after 40 frames, 0.8 s, so a cooldown that never ended would fail the next assertion
    // and not hang the test.
    for (int i = 0; i < 40 && input->RollInCooldown(); ++i)
        Frames(1, kFrame);
    ASSERT_FALSE(input->RollInCooldown());
    PressRoll();
    EXPECT_TRUE(Rolling());
    // A press after the cooldown is a new roll and is charged again: 60 - 40 = 20.
    EXPECT_FLOAT_EQ(stamina->ActualValue(), 20.0f);
}

// Covers both ways out of the wait: a push that arrives in time sets the direction, and a wait
// that runs out falls back to the survivor's forward.
TEST_F(SkillsControllerTest, WithTheStickIdleTheRollWaitsBrieflyForADirection) {
    struct Case {
        bool push;
        Vector3 direction;
    } cases[] = {
        {true, Vector3(-1.0f, 0.0f, 0.0f)},
        {false, Vector3(0.0f, 0.0f, 1.0f)},  // the survivor's forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push ? "pushed" : "idle");
        stamina->SetValue(100.0f);
        // The cases share one survivor, and a cooldown left by the previous roll would hide this
        // case's press.
        input->SetRollInCooldown(false);
        // The first case leaves the stick pushed; unless it is centred again, the next press would
        // roll at once.
        Stick(0.0f, 0.0f);
        PressRoll();
        EXPECT_TRUE(skills->IsWaitingForDirection());
        EXPECT_FALSE(Rolling());
        // A second press within the wait belongs to the same roll.
        PressRoll();
        EXPECT_FLOAT_EQ(stamina->ActualValue(), 60.0f) << "paid once, at the first press";
        // The push is only 0.3 long, yet the expected direction has length 1: the stick gives the
        // direction, not the strength.
        if (c.push)
            Stick(-0.3f, 0.0f);
        // Ten frames are 0.2 s, twice the wait, so the idle case has time to run out as well.
        for (int i = 0; i < 10 && !Rolling(); ++i)
            Frames(1, kFrame);
        ASSERT_TRUE(Rolling());
        EXPECT_EQ(Roll()->Params()->WorldDirection(), c.direction);
        EXPECT_FLOAT_EQ(stamina->ActualValue(), 60.0f);
        // Ends the roll by hand, since it would otherwise still be running when the next case
        // expects no roll.
        Roll()->End(SequenceEndModes::Overriden);
    }
}

TEST_F(SkillsControllerTest, ARollTheSurvivorCannotPlayGivesTheStaminaBack) {
    Stick(1.0f, 0.0f);
    {
        platform::LogCapture quiet;
        // From here `stamina` is the need of this second survivor, so the check below reads the
        // one whose roll was refused: 100 - 40 + 40 = 100.
        MakeSurvivor({});  // no roll sequence at all
        PressRoll();
    }
    EXPECT_FLOAT_EQ(stamina->ActualValue(), 100.0f);
}

// SetUp has already initialised the controller, so each case also shows that a failed Initialize
// withdraws an earlier success.
TEST_F(SkillsControllerTest, MissingCollaboratorsLeaveTheSkillUninitialised) {
    auto* vitals = survivor->GetComponent<VitalStatesController>();
    auto* switcher = survivor->GetComponent<ActorStateSwitcher>();
    auto* player = survivor->GetComponent<SequencePlayer>();
    // A controller with no needs at all and a missing controller are both reported as a missing
    // Stamina need.
    auto* empty = GameObject::Create("NoNeeds")->AddComponent<VitalStatesController>();
    struct Case {
        InputController* input;
        VitalStatesController* vitals;
        const char* error;
    } cases[] = {
        {input, empty, "[ERROR] Stamina vital state not found."},
        {input, nullptr, "[ERROR] Stamina vital state not found."},
        {nullptr, vitals, "[ERROR] Skill controller can not be initialized."},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier case cannot satisfy a
        // later one.
        platform::LogCapture log;
        skills->Initialize(switcher, player, c.input, c.vitals);
        EXPECT_FALSE(skills->Initialized()) << c.error;
        EXPECT_TRUE(log.Contains(platform::LogType::Error, c.error)) << c.error;
    }
    // The controller stays attached after the failed calls; a press must then neither roll nor
    // charge.
    Stick(1.0f, 0.0f);
    PressRoll();
    EXPECT_FALSE(Rolling());
    EXPECT_FLOAT_EQ(stamina->ActualValue(), 100.0f);
}

// The roll's HUD button with its touch button and fill image.
class ActiveSkillButtonUITest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject* go = MakeImage(m_canvas, "Roll Button", {10, 10, 80, 80});
        touch = MakeElement(go, "Touch", {0, 0, 80, 80})->AddComponent<platform::Button>();
        fill = MakeElement(go, "Fill", {0, 0, 80, 80})->AddComponent<platform::Image>();
        // The root has a button of its own, separate from the touch button that the cooldown
        // locks.
        go->AddComponent<platform::Button>();
        button = go->AddComponent<ActiveSkillButtonUI>();
        button->SetTouchButton(touch);
        button->SetImageFill(fill);
        // The sound test counts plays of this key.
        button->ErrorSound().SetAudioCueSO(Cue("Sounds/Tap"));
    }
    bool FillShown() const { return fill->gameObject()->activeSelf(); }

    platform::Button* touch = nullptr;
    platform::Image* fill = nullptr;
    ActiveSkillButtonUI* button = nullptr;
};

TEST_F(ActiveSkillButtonUITest, TheCooldownLocksTheTouchButtonAndFillsWithItsProgress) {
    // Hidden first, so that a SetFilled(true) that took effect during the cooldown would show.
    fill->gameObject()->SetActive(false);
    button->SetCooldown(true, 0.25f);
    EXPECT_TRUE(button->InCooldown());
    EXPECT_FALSE(touch->interactable());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    button->SetFilled(true);
    EXPECT_FALSE(FillShown()) << "SetFilled is ignored during the cooldown";
    button->SetCooldown(true, 0.75f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);

    // Shown by hand, so the check after the cooldown proves that leaving it hides the fill.
    fill->gameObject()->SetActive(true);
    button->SetCooldown(false, 0.0f);
    EXPECT_TRUE(touch->interactable());
    EXPECT_FALSE(FillShown()) << "leaving the cooldown hides the fill";
    // The 0 passed with the end of the cooldown is not used: the fill returns to full, ready for
    // SetFilled to show it.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    button->SetFilled(true);
    EXPECT_TRUE(FillShown());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
}

TEST_F(ActiveSkillButtonUITest, APressPlaysTheErrorSoundOnlyDuringTheCooldown) {
    for (bool inCooldown : {false, true}) {
        // The record of played sounds grows through the test; clearing it keeps the cases apart.
        m_played.clear();
        button->SetCooldown(inCooldown, 0.5f);
        platform::EventSystem::PointerDown(button->gameObject());
        platform::EventSystem::PointerUp(button->gameObject());
        const std::vector<std::string> played = PlayedKeys();
        // Down and up together must give one sound, not one for each event. Only this key is
        // counted, so other sounds do not matter.
        EXPECT_EQ(std::count(played.begin(), played.end(), "Sounds/Tap"), inCooldown ? 1 : 0)
            << "in cooldown " << inCooldown;
    }
}

}  // namespace
}  // namespace game
