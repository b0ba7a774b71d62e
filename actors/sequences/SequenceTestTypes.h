// Test doubles shared by the sequence tests: a parameter record with fields of
// its own, a sequence of steps whose behaviour each test chooses, and a
// fixture that writes sequence and actor templates and makes actors of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/Sequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

namespace game::sequences_test {

// A record with a text and a flag, fields of the kinds the concrete sequences
// write.
class TestParam : public SequenceParam {
public:
    explicit TestParam(SequenceTypes type = SequenceTypes::None, std::string text = {},
                       bool flag = false)
        : SequenceParam(type), m_text(std::move(text)), m_flag(flag) {}

    bool IsEqualTo(const SequenceParam* other) const override {
        const auto* o = dynamic_cast<const TestParam*>(other);
        return SequenceParam::IsEqualTo(other) && o != nullptr && o->m_text == m_text &&
               o->m_flag == m_flag;
    }
    void Recycle(bool /*recycleAll*/) override {
        m_text.clear();
        m_flag = false;
    }

    std::string m_text;
    bool m_flag = false;
};

// A record of another class, for sequences that must refuse TestParam.
class OtherParam : public SequenceParam {
public:
    using SequenceParam::SequenceParam;
};

class TestStep : public SequenceStep<TestParam> {
public:
    enum class Behaviour { Wait, EndInStart, EndInUpdate };

    void Start() override {
        SequenceStep::Start();
        ++starts;
        if (onStart)
            onStart();
        if (behaviour == Behaviour::EndInStart)
            End(endWith);
    }
    void Update() override {
        ++updates;
        if (behaviour == Behaviour::EndInUpdate)
            End(endWith);
    }
    void End(SequenceEndModes endMode) override {
        ++ends;
        endModes.push_back(endMode);
        SequenceStep::End(endMode);
    }

    Behaviour behaviour = Behaviour::Wait;
    std::function<void()> onStart;
    SequenceEndModes endWith = SequenceEndModes::Success;
    int starts = 0;
    int updates = 0;
    int ends = 0;
    std::vector<SequenceEndModes> endModes;
};

// Plays its steps in order, as the concrete sequences do: a step that
// succeeds starts the next one and the last ends the sequence with Success; a
// step that fails ends it with Error; other end modes come from whoever ended
// the step and start nothing. Without steps a play ends at once with Error.
class TestSequence : public Sequence<TestParam> {
public:
    TestSequence() { MakeSteps(3); }

    void Deserialize(platform::JsonReader& reader) override {
        Sequence::Deserialize(reader);
        int count = 3;
        reader.Optional("stepCount", count);
        MakeSteps(count);
    }
    void RegisterSteps() override {
        for (auto& step : steps)
            RegisterStep(*step);
    }
    ErrorRegistry& CanBePlayed(const std::shared_ptr<TestParam>& sequenceParam) override {
        ErrorRegistry& errors = Sequence::CanBePlayed(sequenceParam);
        if (refusePlay)
            errors.AddError(42, "The test sequence refuses to play");
        return errors;
    }
    void Play(int sequencePlayId, std::shared_ptr<TestParam> sequenceParam,
              SequencePlayer* sequencePlayer) override {
        Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
        ++plays;
        if (GetStepsCount() == 0) {
            End(SequenceEndModes::Error);
            return;
        }
        StartStep(0, false, SequenceEndModes::Overriden);
    }
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override {
        const bool wasCurrent = step == CurrentStep();
        Sequence::StepEnded(step, endMode);
        if (!wasCurrent || !autoAdvance)
            return;
        if (endMode == SequenceEndModes::Success) {
            if (step->Index() + 1 < GetStepsCount()) {
                StartStep(step->Index() + 1, false, SequenceEndModes::Overriden);
            } else {
                End(SequenceEndModes::Success);
            }
        } else if (endMode == SequenceEndModes::Error) {
            End(SequenceEndModes::Error);
        }
    }
    void Serialize(platform::BinaryWriter& writer) const override {
        Sequence::Serialize(writer);
        const std::shared_ptr<TestParam> params = Params();
        const TestParam none;
        const TestParam& p = params != nullptr ? *params : none;
        writer.Write(p.m_text);
        writer.Write(p.m_flag);
    }
    SequenceState Deserialize(platform::BinaryReader& reader) const override {
        SequenceState state = Sequence::Deserialize(reader);
        auto params = std::make_shared<TestParam>(SequenceType());
        params->m_text = reader.ReadString();
        params->m_flag = reader.ReadBoolean();
        state.Params = params;
        return state;
    }

    TestStep& Step(int index) { return *steps[static_cast<size_t>(index)]; }

    std::vector<std::unique_ptr<TestStep>> steps;
    bool refusePlay = false;
    bool autoAdvance = true;
    int plays = 0;

private:
    void MakeSteps(int count) {
        steps.clear();
        for (int i = 0; i < count; ++i)
            steps.push_back(std::make_unique<TestStep>());
    }
};

// A one-step sequence for OtherParam records; it writes no fields, so its
// Deserialize gives no record.
class OtherStep : public SequenceStep<OtherParam> {};
class OtherSequence : public Sequence<OtherParam> {
public:
    void RegisterSteps() override { RegisterStep(m_step); }
    void Play(int sequencePlayId, std::shared_ptr<OtherParam> sequenceParam,
              SequencePlayer* sequencePlayer) override {
        Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
        StartStep(0, false, SequenceEndModes::Overriden);
    }

private:
    OtherStep m_step;
};

inline const bool kTestSequencesRegistered =
    platform::ComponentRegistry::Register("TestSequence", typeid(TestSequence),
                                          [] { return std::make_unique<TestSequence>(); }) &&
    platform::ComponentRegistry::Register("OtherSequence", typeid(OtherSequence),
                                          [] { return std::make_unique<OtherSequence>(); });

class SequenceTest : public platform::testkit::EngineTest {
protected:
    struct Template {
        std::string id;
        std::string sequenceType;
        std::string priority = "Priority3";
        bool background = false;
        int steps = 3;
        std::string component = "TestSequence";
    };

    void WriteSequenceTemplate(const Template& t) {
        std::string fields = "\"sequenceType\": \"" + t.sequenceType +
                             "\", \"sequencePriority\": \"" + t.priority +
                             "\", \"canRunInBackground\": " + (t.background ? "true" : "false");
        if (t.component == "TestSequence")
            fields += ", \"stepCount\": " + std::to_string(t.steps);
        WriteFile("templates/" + t.id + ".json", "{ \"name\": \"" + t.id +
                                                     "\", \"components\": [ { \"type\": \"" +
                                                     t.component + "\", " + fields + " } ] }");
    }

    // An actor named `name` with a SequencePlayer of the templates (ids in
    // order) and an ActorStateSwitcher, and an AliveEntity when asked,
    // initialised with itself as owner.
    platform::GameObject* MakeActor(const std::vector<std::string>& templateIds,
                                    const std::string& name = "Actor", bool paused = false,
                                    bool showLogs = false, bool withEntity = false) {
        std::string list;
        for (const std::string& id : templateIds)
            list += (list.empty() ? "\"" : ", \"") + id + "\"";
        WriteFile(
            "templates/" + name + ".json",
            "{ \"name\": \"" + name +
                "\", \"components\": [ { \"type\": \"SequencePlayer\", \"sequenceTemplates\": [" +
                list + "], \"showLogs\": " + (showLogs ? "true" : "false") +
                " }, { \"type\": \"ActorStateSwitcher\", \"paused\": " +
                (paused ? "true" : "false") + " }" +
                (withEntity ? ", { \"type\": \"AliveEntity\" }" : "") + " ] }");
        platform::GameObject* actor = platform::Instantiate(name);
        EXPECT_NE(actor, nullptr);
        if (actor != nullptr)
            actor->GetComponent<ActorStateSwitcher>()->Initialize(actor);
        return actor;
    }

    // A lone instance made from a template, idle, owned by a fresh "Owner".
    TestSequence* MakeSequence(const Template& t) {
        WriteSequenceTemplate(t);
        platform::GameObject* go = platform::Instantiate(t.id);
        EXPECT_NE(go, nullptr);
        auto* sequence = go != nullptr ? go->GetComponent<TestSequence>() : nullptr;
        if (sequence != nullptr)
            sequence->SetOwner(platform::GameObject::Create("Owner"));
        return sequence;
    }

    static SequencePlayer* PlayerOf(platform::GameObject* actor) {
        return actor->GetComponent<SequencePlayer>();
    }
    static ActorStateSwitcher* SwitcherOf(platform::GameObject* actor) {
        return actor->GetComponent<ActorStateSwitcher>();
    }
    // The actor's first instance of the type, as a TestSequence.
    static TestSequence* InstanceOf(platform::GameObject* actor, SequenceTypes type) {
        for (const auto& ref : PlayerOf(actor)->Sequences()) {
            if (ref && ref->SequenceType() == type)
                return dynamic_cast<TestSequence*>(ref.Get());
        }
        return nullptr;
    }
    static std::shared_ptr<TestParam> Record(SequenceTypes type, std::string text = {}) {
        return std::make_shared<TestParam>(type, std::move(text));
    }
};

}  // namespace game::sequences_test
