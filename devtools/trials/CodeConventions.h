// The project's style guide written as code: one nested class per topic,
// each showing a rule the game code follows, with the dummy members of
// Example to work on. Built with the game so that it keeps compiling; nothing
// creates or calls it. Where a topic shows two forms side by side, only names
// ending in Good and Bad say which one is preferred.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class AudioClip;
}

namespace game::CodeConventions {

// The shared dummy the topics work on.
class Example {
public:
    static constexpr float GRAVITY_ACCELERATION = 9.8f;
    static constexpr float SPEED_MAX_DELTA = 0.1f;
    static constexpr int MAX_ELEMENTS = 99;
    static constexpr const char* LOCALIZED_TITLE = "TITLE_KEY";

    class DummyClass {
    public:
        const std::string& ID() const { return m_id; }
        void SetID(std::string id) { m_id = std::move(id); }

    private:
        std::string m_id;
    };

    enum class StatusEnum : int32_t { Undefined = 0, Ok = 1, Error = 2, Interrupted = 3 };

    class MethodExamples {
    public:
        const std::string& ID() const { return m_id; }

        void ComputeScore() {}
        void ComputeGameOverScore() {}
        void ComputeGameOverScoreAndUploadToServer() {}
        void Score() {}
        void GetScore() {}
        std::string GetId() { return std::string(); }
        std::string Id() { return std::string(); }
        void MethodWithGoodParameters(int intParameter, const std::string& stringParameter);
        void MethodWithBadParameters(const DummyClass& dummyObject);
        // Plain inputs first, then what is changed in place, then outputs.
        void ConfigurePlayerSkin(bool premiumSkins, platform::GameObject*& instantiatedPlayer,
                                 platform::GameObject*& mainWeapon, bool& error);

    private:
        std::string m_id;
    };

    DummyClass& DummyObject() { return m_dummyObject; }
    DummyClass& OldDummyObject() { return m_oldDummyObject; }
    platform::GameObject* DummyGameObject() const { return m_dummyGameObject.Get(); }
    StatusEnum Status() const { return m_status; }
    void SetStatus(StatusEnum status) { m_status = status; }

    int dummyInt = 0;
    std::string dummyString;

    bool DoOperations(const DummyClass& dummyObject);
    int GetRandomInt() { return 0; }
    int CalculateScore() { return 0; }
    std::string GetLocalizedText(const std::string& textKey);
    std::string GetGameModeFromServer() { return std::string(); }
    bool IsLetter(char character);
    bool IsNumber(char character);
    bool IsPunctiation(char character);

private:
    DummyClass m_dummyObject;
    DummyClass m_oldDummyObject;
    platform::Ref<platform::GameObject> m_dummyGameObject;
    StatusEnum m_status = StatusEnum::Undefined;
};

class StyleGuide {
public:
    // The headings of the overall rules.
    class GeneralConventions {
    public:
        void NamingConvention() {}
        void ClassOrder() {}
        void ValidOpposites() {}
        void ProjectAbrevations() {}
    };

    class LayoutConventions {
    public:
        static constexpr int END_VALUE = 99;

        using ExampleHandlerEvent = platform::Event<>;
        ExampleHandlerEvent OnExampleEvent1;
        ExampleHandlerEvent OnExampleEventWithLongerName;
        ExampleHandlerEvent OnExampleEvent3;

        // Handlers are named owner, underscore, event.
        void LayoutConventions_OnExampleEvent1() {}
        void LayoutConventions_OnExampleEventWithLongerName() {}
        void LayoutConventions_OnExampleEvent3() {}

        void Parentheses();
        void CodeBlocks();
        void IndividualStatements();

    private:
        Example* m_example = nullptr;
    };

    // The member order of a class: constants first, public before private,
    // then statics, instance fields, properties, events, constructor,
    // finaliser, indexer, lifecycle hooks, handlers, public then private
    // methods.
    class ClassConventions : public platform::Component {
    public:
        static constexpr const char* CONSTANT_FIELD = "All constants go first";

    private:
        static constexpr const char* CONSTANT_FIELD_PRIVATE = "Private goes always after public :P";

    public:
        static constexpr std::array<int, 6> STATIC_WITH_READONLY_TABLE = {1, 1, 2, 3, 5, 8};
        static inline std::string staticString;

    private:
        static inline std::string HIDDEN_STATIC_STRING;

    public:
        int examplePublicField = 0;

    protected:
        int protectedField = 0;

    private:
        int thisIntMustBeSerializable = 0;
        std::array<int, 5> privateArray = {0, 1, 2, 3, 4};

    public:
        int ExampleProperty() const { return m_exampleProperty; }
        void SetExampleProperty(int value) { m_exampleProperty = value; }

        using ButtonClickHandler = platform::Event<platform::GameObject* /*_target*/>;
        ButtonClickHandler OnClicked;
        using WindowClosedHandler = platform::Event<platform::Component* /*_window*/>;

        enum class EnumTypes : int32_t { None = 0, Enum1 = 1, Enum2 = 2 };

        struct NestedStruct {
            int exampleInt = 0;
        };
        class NestedClass {
        public:
            int exampleInt = 0;
        };

        // Two orderings of a group of related methods.
        class ClassConsiderations : public platform::Component {
        public:
            void Enter() {}
            void Exit() {}
            void Update() override {}

            void Enter1() {}
            void Update1() {}
            void Exit1() {}

        private:
            std::string m_explosionPrefab;      // a template id
            std::string m_deadParticlesPrefab;  // a template id
        };

        ClassConventions();
        ~ClassConventions() override;
        int& operator[](int _index);

        void Awake() override {}
        void OnEnable() override;
        void OnDisable() override;

        void ClassConventions_OnClicked(platform::GameObject* _target);

        void Open() {}
        void Close() {}

    private:
        void PrivateMethod() {}
        void ClassNames() {}

        int m_exampleProperty = 0;
    };

    // Events named from the present and past forms of a verb, Before and
    // After pairs, and a thing followed by Changed.
    class EventConventions {
    public:
        platform::Event<> Click;
        platform::Event<> Clicked;
        platform::Event<> Closing;
        platform::Event<> Closed;
        platform::Event<> BeforeClose;
        platform::Event<> AfterClose;
        platform::Event<Example::StatusEnum> StatusChanged;
        using ClickEventHandler = platform::Event<platform::Component* /*button*/>;
        using ScoreChangeHandler =
            platform::Event<int /*newScore*/, int /*previousScore*/, int /*bestScore*/>;
        ScoreChangeHandler ScoreChanged;
    };

    // A noun next to a Get name; booleans as Has and Can questions; a plural
    // for a collection.
    class PropertiesConventions {
    public:
        const Example& PlayerData() const { return m_playerData; }
        const Example& GetPlayerData() const { return m_playerData; }
        const std::vector<Example*>& TeamMembers() const { return m_teamMembers; }
        bool HasConnection() const { return m_hasConnection; }
        bool CanJump() const { return m_canJump; }

    private:
        Example m_playerData;
        std::vector<Example*> m_teamMembers;
        bool m_hasConnection = false;
        bool m_canJump = false;
    };

    class MethodsConventions {
    public:
        // A compound action and its parts.
        void ComputeGameOverScoreAndUploadToServer() {}
        void GameOverScore() {}
        void UploadGameResults() {}
        void Upload() {}

        // Overloads next to numbered names.
        void PlaySound(const platform::AudioClip* clip);
        void PlaySound(const platform::AudioClip* clip, float volume);
        void PlaySound1(const platform::AudioClip* clip);
        void PlaySound2(const platform::AudioClip* clip, float volume);

        std::string GetId() { return std::string(); }
        std::string Id() { return std::string(); }

        void MethodParametersOrder();
        // A bare number in a formula says nothing of what it is.
        float MathOperationExampleBad(float value) { return value * 5.0f; }
        float MathOperationExampleGood(float value) { return value; }
        void MethodParametersLimit(int a, int b, int c, int d, int e, int f, int g);
        void ParatemersAbstractionExample() {}
        void LambdaExpressionExample();
        void MethodParametersCheck(Example* exampleObject);
        int ExampleMethod1() { return 0; }
        int ExampleMethod2() { return 0; }
        void MethodsConsiderations() {}

    private:
        Example::MethodExamples m_methods;
    };

    class VariableConventions {
    public:
        enum class GameModes : int32_t {
            None = 0,
            DeathMatch = 1,
            TeamDeathMatch = 2,
            CaptureTheFlag = 3,
            End = 4
        };
        // A new value goes at the end, where saved numbers keep their meaning...
        enum class GameModes1 : int32_t {
            None = 0,
            DeathMatch = 1,
            TeamDeathMatch = 2,
            CaptureTheFlag = 3,
            NewGameMode = 4,
            Final = 5
        };
        // ...not in the middle, where every later one changes.
        enum class GameModes2 : int32_t {
            None = 0,
            DeathMatch = 1,
            NewGameMode = 2,
            TeamDeathMatch = 3,
            CaptureTheFlag = 4,
            Final = 5
        };

        void VariableDeclarations();
        void VariableNames();
        void NumericVariables();
        void CharacterAndStrings();
        void Booleans();
        void UsingEnums();
        void Arrays();

    private:
        Example m_example;
    };

    class StatementsConventions {
    public:
        void Conditionals();
        platform::Routine Loops();

    private:
        Example m_example;
    };

    // Value names that carry their range or unit.
    class CommentsConventions {
    public:
        void ExampleMetho1d() {}
        void ExampleMethod2() {}
        void ExampleMethod3() {}
        void ExampleMethod4() {}
        int Method1(int param1);

        float maximumHealthClamp = 1.0f;
        platform::Vector3 spaceshipVelocity;
        float normalizedProgress = 0.0f;
    };

    // Frame-stepped routines.
    class EngineConventions : public platform::Component {
    public:
        // A plain one-frame wait allocates nothing.
        platform::Routine WaitOneFrameGood();
        platform::Routine WaitOneFrameBad();
        void Open();
        void Close();
        void StartAndStopRoutines();
        void RequestDataFromServer();

        platform::Ref<platform::Component> dummyComponent;

    private:
        platform::Routine EndlessLogging();
        platform::Routine WaitForServer();

        Example* m_example = nullptr;
    };
};

}  // namespace game::CodeConventions
