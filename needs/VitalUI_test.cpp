// The views of needs and conditions: need bars, the condition list, the
// condition bar and the developer panel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "items/definitions/ItemDatabase.h"
#include "needs/ConditionController.h"
#include "needs/ConditionsBarUI.h"
#include "needs/ConditionsUI.h"
#include "needs/SurvivorModifiersListener.h"
#include "needs/VitalState.h"
#include "needs/VitalStateSO.h"
#include "needs/VitalStatesController.h"
#include "needs/VitalStatesSystemUI.h"
#include "needs/VitalStatesUI.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player/Survivor.h"

namespace game {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Image;
using S = VitalStateStatusTypes;

constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kWarning{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

VitalStateStatus Rung(S status, float threshold) {
    VitalStateStatus rung;
    rung.m_vitalStateStatusType = status;
    rung.m_threshold = threshold;
    return rung;
}

template <class T>
T* Element(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<platform::RectTransform>();
    if (parent != nullptr)
        go->transform()->SetParent(parent->transform(), false);
    return go->AddComponent<T>();
}

// A survivor with hunger and pee on a ladder of [0, 100] (Critical below 60,
// Critical2 below 30, Critical3 below 10) and a condition controller, and
// condition definitions with icons.
class VitalUITest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto define = [](ConditionSO& so, ConditionTypes type, const char* icon) {
            so.m_conditionType = type;
            so.m_icon = icon;
        };
        define(m_fire, ConditionTypes::Fire, "icons/fire");
        define(m_poison, ConditionTypes::Poison, "icons/poison");
        define(m_bleeding, ConditionTypes::Bleeding, "icons/bleeding");
        m_bleeding.m_isIndefinite = true;
        define(m_cold, ConditionTypes::Cold, "icons/cold");
        define(m_stun, ConditionTypes::Stun, "icons/stun");
        m_stun.m_isOverride = true;
        m_stun.m_conditionOverridePriority = 100;
        define(m_fear, ConditionTypes::Fear, "icons/fear");
        m_fear.m_isOverride = true;
        m_fear.m_conditionOverridePriority = 0;
        auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetConditions({&m_fire, &m_poison, &m_bleeding, &m_cold, &m_stun, &m_fear});
        database->Init();

        for (auto* so : {&m_hungry, &m_pee}) {
            so->m_min = 0.0f;
            so->m_max = 100.0f;
            so->m_vitalStateStatusMaxLimit = Rung(S::Normal, 0.0f);
            so->m_vitalStateStatusMinLimit = Rung(S::Critical3, 0.0f);
            so->m_vitalStatesStatusThreshold = {Rung(S::Critical, 60.0f), Rung(S::Critical2, 30.0f),
                                                Rung(S::Critical3, 10.0f)};
        }
        m_hungry.m_vitalStateType = VitalStateTypes::Hungry;
        m_hungry.m_icon = "icons/hungry";
        m_pee.m_vitalStateType = VitalStateTypes::Pee;

        GameObject* go = GameObject::Create("Survivor");
        m_survivor = go->AddComponent<Survivor>();
        m_conditions = go->AddComponent<ConditionController>();
        m_needs = go->AddComponent<VitalStatesController>();
        std::vector<std::unique_ptr<VitalState>> needs;
        needs.push_back(std::make_unique<VitalState>(&m_hungry, false));
        needs.push_back(std::make_unique<VitalState>(&m_pee, false));
        m_needs->SetVitalStates(std::move(needs));
        m_needs->Initialize();
        m_listener = go->AddComponent<SurvivorModifiersListener>();
        m_listener->Initialize(nullptr, nullptr, m_needs, m_conditions);
    }
    void TearDown() override {
        VitalStatesUI::ResetRefreshRequest();
        EngineTest::TearDown();
    }
    VitalState* Hunger() const { return m_needs->GetVitalState(VitalStateTypes::Hungry); }
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 4.0f), 0.25f); }

    // A need bar with an icon and a fill.
    VitalStateUITemplate* Bar(GameObject* parent, VitalStateTypes type) {
        auto* bar = Element<VitalStateUITemplate>(parent, "Bar");
        bar->SetType(type);
        bar->SetParts(Element<Image>(bar->gameObject(), "Icon"),
                      Element<Image>(bar->gameObject(), "Fill"));
        return bar;
    }
    // A condition list whose template has an icon and a fill.
    ConditionsUI* List() {
        auto* list = Element<ConditionsUI>(nullptr, "Conditions");
        auto* icon = Element<ConditionTemplateUI>(list->gameObject(), "Template");
        icon->SetParts(Element<Image>(icon->gameObject(), "Icon"),
                       Element<Image>(icon->gameObject(), "Fill"));
        list->SetTemplate(icon);
        return list;
    }
    static std::vector<ConditionTemplateUI*> Visible(const ConditionsUI& list) {
        std::vector<ConditionTemplateUI*> out;
        for (const auto& ref : list.PoolIcons()) {
            if (ref && ref->gameObject()->activeSelf())
                out.push_back(ref.Get());
        }
        return out;
    }
    const ConditionData& Entry(ConditionTypes type) const {
        for (const ConditionData& entry : m_conditions->ActiveConditions()) {
            if (entry.Type() == type)
                return entry;
        }
        for (const ConditionData& entry : m_conditions->Resistances()) {
            if (entry.Type() == type)
                return entry;
        }
        ADD_FAILURE() << "no entry of the type";
        return m_conditions->ActiveConditions().front();
    }

    ConditionSO m_fire, m_poison, m_bleeding, m_cold, m_stun, m_fear;
    VitalStateSO m_hungry, m_pee;
    Survivor* m_survivor = nullptr;
    ConditionController* m_conditions = nullptr;
    VitalStatesController* m_needs = nullptr;
    SurvivorModifiersListener* m_listener = nullptr;
};

TEST_F(VitalUITest, NeedBarsFollowTheValueAndStatusColourAndShowFromTheirState) {
    auto* panel = Element<VitalStatesUI>(nullptr, "Needs");
    VitalStateUITemplate* always = Bar(panel->gameObject(), VitalStateTypes::Hungry);
    always->SetShowAlways(true);
    VitalStateUITemplate* onCritical2 = Bar(panel->gameObject(), VitalStateTypes::Hungry);
    onCritical2->SetShowOnState(S::Critical2);
    VitalStateUITemplate* unused = Bar(panel->gameObject(), VitalStateTypes::None);
    unused->gameObject()->SetActive(false);
    panel->SetTemplates({always, onCritical2, unused});
    panel->Initialize(m_survivor);
    EXPECT_EQ(always->Icon()->sprite(), "icons/hungry");
    EXPECT_FALSE(unused->gameObject()->activeSelf()) << "a template without a type stays unused";

    struct Case {
        float value;
        Color colour;
        bool critical2Shown;
    };
    const Case cases[] = {
        {100.0f, kGreen, false}, {50.0f, kWarning, false}, {20.0f, kWarning, true},
        {5.0f, kRed, true},      {70.0f, kGreen, false},
    };
    for (const Case& c : cases) {
        Hunger()->SetValue(c.value);
        Seconds(0.25f);
        EXPECT_FLOAT_EQ(always->PercentageImage()->fillAmount(), c.value / 100.0f) << c.value;
        EXPECT_EQ(always->PercentageImage()->color(), c.colour) << c.value;
        EXPECT_TRUE(always->gameObject()->activeSelf()) << c.value;
        EXPECT_EQ(onCritical2->gameObject()->activeSelf(), c.critical2Shown) << c.value;
    }
}

TEST_F(VitalUITest, ARefreshRequestIsServedAtTheNextPhysicsStepAndUnregisteringStops) {
    auto* panel = Element<VitalStatesUI>(nullptr, "Needs");
    VitalStateUITemplate* bar = Bar(panel->gameObject(), VitalStateTypes::Hungry);
    panel->SetTemplates({bar});
    panel->SetTimeToRefreshUI(100.0f);
    panel->Initialize(m_survivor);
    EXPECT_FLOAT_EQ(bar->PercentageImage()->fillAmount(), 1.0f);

    Hunger()->SetValue(40.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(bar->PercentageImage()->fillAmount(), 1.0f) << "waits for its refresh time";
    VitalStatesUI::RefreshNow();
    Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(bar->PercentageImage()->fillAmount(), 0.4f);
    EXPECT_FALSE(VitalStatesUI::RefreshRequested());

    panel->UnregisterSurvivor(m_survivor);
    Hunger()->SetValue(10.0f);
    VitalStatesUI::RefreshNow();
    Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(bar->PercentageImage()->fillAmount(), 0.4f);
}

TEST_F(VitalUITest, ABarForAMissingNeedIsReportedAndStaysUnbound) {
    auto* panel = Element<VitalStatesUI>(nullptr, "Needs");
    VitalStateUITemplate* bar = Bar(panel->gameObject(), VitalStateTypes::Cold);
    panel->SetTemplates({bar});
    platform::LogCapture log;
    panel->Initialize(m_survivor);
    EXPECT_TRUE(log.Contains("no vital state Cold"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bar->PercentageImage()->fillAmount(), 1.0f);
}

TEST_F(VitalUITest, ConditionIconsGrowThePoolDrainAndAreReused) {
    ConditionsUI* list = List();
    m_conditions->AddCondition(ConditionTypes::Fire, 10.0f, -1, true);
    m_conditions->AddCondition(ConditionTypes::Bleeding, 10.0f, -1, true);
    m_conditions->AddCondition(ConditionTypes::Poison, 4.0f, -1, true);
    m_conditions->AddCondition(ConditionTypes::Cold, 20.0f, -1, true);
    for (ConditionTypes type : {ConditionTypes::Fire, ConditionTypes::Bleeding,
                                ConditionTypes::Poison, ConditionTypes::Cold})
        list->ShowIcon(Entry(type), m_conditions);
    ASSERT_EQ(Visible(*list).size(), 4u);
    EXPECT_EQ(list->PoolIcons().size(), 4u) << "a fourth icon is a new copy";

    const ConditionData poison = Entry(ConditionTypes::Poison);
    Seconds(5.0f);
    for (ConditionTemplateUI* icon : Visible(*list)) {
        const ConditionTypes type = icon->ShownCondition()->Type();
        const float expected = type == ConditionTypes::Fire       ? 0.5f
                               : type == ConditionTypes::Bleeding ? 1.0f
                               : type == ConditionTypes::Cold     ? 0.75f
                                                                  : 0.0f;
        EXPECT_NEAR(icon->Fill()->fillAmount(), expected, 1e-4f) << static_cast<int>(type);
    }
    // An extended entry's icon fills up again.
    m_conditions->AddCondition(ConditionTypes::Fire, 20.0f, -1, true);
    Frames(1, 0.25f);
    for (ConditionTemplateUI* icon : Visible(*list)) {
        if (icon->ShownCondition()->Type() == ConditionTypes::Fire) {
            EXPECT_GT(icon->Fill()->fillAmount(), 0.5f);
        }
    }

    list->RemoveIcon(&poison);
    ASSERT_EQ(Visible(*list).size(), 3u);
    m_conditions->AddCondition(ConditionTypes::Stun, 3.0f, -1, true);
    list->ShowIcon(Entry(ConditionTypes::Stun), m_conditions);
    EXPECT_EQ(Visible(*list).size(), 4u);
    EXPECT_EQ(list->PoolIcons().size(), 4u) << "the freed icon is reused";

    list->RemoveAll();
    EXPECT_TRUE(Visible(*list).empty());
}

TEST_F(VitalUITest, AnImmunityIconIsApartFromTheConditionIconOfItsType) {
    ConditionsUI* list = List();
    m_conditions->AddImmunity(ConditionTypes::Fire, 8.0f, true);
    list->ShowIcon(Entry(ConditionTypes::Fire), m_conditions, true);
    ConditionData noIcon(game::Condition(ConditionTypes::None, 1.0f), -1);
    list->ShowIcon(noIcon);
    ASSERT_EQ(Visible(*list).size(), 1u) << "an entry without a definition shows nothing";
    EXPECT_EQ(Visible(*list)[0]->Icon()->sprite(), "icons/fire");
    Seconds(2.0f);
    EXPECT_NEAR(Visible(*list)[0]->Fill()->fillAmount(), 0.75f, 1e-4f);

    const ConditionData fire = Entry(ConditionTypes::Fire);
    list->RemoveIcon(&fire, false);
    EXPECT_EQ(Visible(*list).size(), 1u) << "the condition's removal leaves the immunity";
    platform::LogCapture log;
    list->RemoveIcon(nullptr);
    EXPECT_TRUE(log.Contains("Can not be disable icon if the condition data is null."));
    list->RemoveIcon(&fire, true);
    EXPECT_TRUE(Visible(*list).empty());
}

TEST_F(VitalUITest, TheConditionBarOrdersByPriorityAndFollowsTheController) {
    m_conditions->AddCondition(ConditionTypes::Stun, 5.0f, -1, true);
    auto* bar = Element<ConditionsBarUI>(nullptr, "Bar");
    auto* iconTemplate = Element<ConditionIconUI>(bar->gameObject(), "IconTemplate");
    auto* parent = Element<platform::RectTransform>(bar->gameObject(), "Icons");
    bar->SetParts(iconTemplate, parent->transform());
    bar->Initialize(*m_survivor->gameObject());
    ASSERT_TRUE(bar->Initialized());
    m_conditions->AddCondition(ConditionTypes::Fear, 5.0f, -1, true);
    m_conditions->AddCondition(ConditionTypes::Fire, 5.0f, -1, true);

    auto shownInOrder = [&] {
        std::vector<ConditionTypes> order;
        for (int i = 0; i < parent->transform()->childCount(); ++i) {
            auto* icon =
                parent->transform()->GetChild(i)->gameObject()->GetComponent<ConditionIconUI>();
            if (icon != nullptr && icon->gameObject()->activeSelf())
                order.push_back(icon->ConditionType());
        }
        return order;
    };
    EXPECT_EQ(shownInOrder(),
              (std::vector{ConditionTypes::Fire, ConditionTypes::Fear, ConditionTypes::Stun}))
        << "a non-override condition sits before override ones of any non-negative priority";

    m_conditions->RemoveCondition(ConditionTypes::Fear, true, true);
    EXPECT_EQ(shownInOrder(), (std::vector{ConditionTypes::Fire, ConditionTypes::Stun}));
    bar->gameObject()->SetActive(false);
    m_conditions->AddCondition(ConditionTypes::Poison, 5.0f, -1, true);
    bar->gameObject()->SetActive(true);
    EXPECT_EQ(shownInOrder(), (std::vector{ConditionTypes::Fire, ConditionTypes::Stun}))
        << "a disabled bar does not listen";
}

TEST_F(VitalUITest, DeveloperButtonsShowRawValuesAndStatusAndAddAtATap) {
    auto* panel = Element<VitalStatesSystemUI>(nullptr, "Developer");
    auto makeButton = [&](VitalStateTypes type, float add) {
        auto* go = Element<platform::Button>(panel->gameObject(), "Need")->gameObject();
        go->AddComponent<Image>();
        auto* button = go->AddComponent<VitalStateButton>();
        button->Setup(type, add, Element<platform::Text>(go, "Text"));
        return button;
    };
    VitalStateButton* hunger = makeButton(VitalStateTypes::Hungry, 25.0f);
    VitalStateButton* cold = makeButton(VitalStateTypes::Cold, 5.0f);
    auto* conditionGo = Element<platform::Button>(panel->gameObject(), "Condition")->gameObject();
    auto* stun = conditionGo->AddComponent<ConditionButton>();
    stun->SetCondition(game::Condition(ConditionTypes::Fire, 6.0f));
    panel->SetButtons({hunger, cold}, {stun});
    panel->Initialize(m_survivor);
    auto text = [](VitalStateButton* b) {
        return b->transform()->Find("Text")->gameObject()->GetComponent<platform::Text>()->text();
    };
    Seconds(1.5f);
    EXPECT_EQ(text(hunger), "100");

    Hunger()->SetValue(5.0f);
    EXPECT_EQ(text(hunger), "05") << "a status change writes at once";
    EXPECT_EQ(hunger->gameObject()->GetComponent<Image>()->color(), kRed);
    Hunger()->SetValue(4.0f);
    EXPECT_EQ(text(hunger), "05");
    Seconds(1.0f);
    EXPECT_EQ(text(hunger), "04") << "values are written once a second";

    hunger->Button()->onClick.Invoke();
    EXPECT_FLOAT_EQ(Hunger()->ActualValue(), 29.0f);
    EXPECT_EQ(text(hunger), "29");
    cold->Button()->onClick.Invoke();  // no such need: nothing happens
    stun->Button()->onClick.Invoke();
    EXPECT_TRUE(m_conditions->HasCondition(ConditionTypes::Fire));

    struct Case {
        S status;
        bool limit;
        Color colour;
    };
    const Case cases[] = {
        {S::Normal, false, kGreen},
        {S::Critical, false, kWarning},
        {S::Critical2, false, {1.0f, 0.0f, 1.0f, 1.0f}},
        {S::Critical3, false, kRed},
        {S::Normal, true, VitalStateButton::LIMIT_COLOR},
        {S::None, false, VitalStateButton::LIMIT_COLOR},  // None leaves the colour
    };
    for (const Case& c : cases) {
        hunger->SetButtonState(c.status, c.limit);
        EXPECT_EQ(hunger->gameObject()->GetComponent<Image>()->color(), c.colour)
            << static_cast<int>(c.status) << c.limit;
    }
}

}  // namespace
}  // namespace game
