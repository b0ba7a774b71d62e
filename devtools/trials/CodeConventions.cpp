/*
 * Small demonstration bodies, most of which work out a local value and then log it or let it go.
 * The topics read their data from the dummy Example, whose plain getters and character checks
 * answer with constants, so a topic's path mostly follows from those constants. The component
 * topics also keep state between calls: one pairs its event subscription across enable and
 * disable, another starts and stops routines by handle. The routines advance a step each time the
 * frame they wait for arrives.
 */
#include "devtools/trials/CodeConventions.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game::CodeConventions {

using platform::Debug;
using platform::Format;

void Example::MethodExamples::MethodWithGoodParameters(int /*intParameter*/,
                                                       const std::string& /*stringParameter*/) {}

void Example::MethodExamples::MethodWithBadParameters(const DummyClass& /*dummyObject*/) {}

// Writes the last two parameters only; the player pointer stays as the caller passed it. The
// weapon is a reference to a pointer, so the assignment replaces the caller's own pointer, and
// each call creates another object.
void Example::MethodExamples::ConfigurePlayerSkin(bool /*premiumSkins*/,
                                                  platform::GameObject*& /*instantiatedPlayer*/,
                                                  platform::GameObject*& mainWeapon, bool& error) {
    error = false;
    mainWeapon = platform::GameObject::Create("");
}

bool Example::DoOperations(const DummyClass& /*dummyObject*/) {
    return true;
}

std::string Example::GetLocalizedText(const std::string& /*textKey*/) {
    return std::string();
}

// Says yes to every character, so in Conditionals the first branch takes each one and the later
// tests are not asked.
bool Example::IsLetter(char /*character*/) {
    return true;
}

bool Example::IsNumber(char /*character*/) {
    return true;
}

bool Example::IsPunctiation(char /*character*/) {
    return true;
}

void StyleGuide::LayoutConventions::Parentheses() {
    // Parentheses make the order plain even where precedence would do.
    const int total = (END_VALUE * 2) + (END_VALUE / 3);
    // With END_VALUE at 99 the total is 198 + 33 = 231, the division being a whole-number one.
    // That lies between 99 and 396, so the line is logged.
    if ((total > END_VALUE) && (total < END_VALUE * 4))
        Debug::Log(Format("{0}", total));
}

// Each test stands by itself: a set pointer logs the line five times, and a null one, which is the
// initial value, logs nothing.
void StyleGuide::LayoutConventions::CodeBlocks() {
    // The same guarded line in five brace layouts; the formatter leaves them
    // as written.
    // clang-format off
    if (m_example != nullptr)
        Debug::Log("Example exists");

    if (m_example != nullptr) Debug::Log("Example exists");

    if (m_example != nullptr) {
        Debug::Log("Example exists");
    }

    if (m_example != nullptr)
    {
        Debug::Log("Example exists");
    }

    if (m_example != nullptr) { Debug::Log("Example exists"); }
    // clang-format on
}

void StyleGuide::LayoutConventions::IndividualStatements() {
    // The empty braces set every element to zero, so reading secondArray[0] before anything is
    // written to it is well defined.
    std::array<int, 10> firstArray{};
    std::array<int, 10> secondArray{};
    firstArray[0] = secondArray[0];

    // One statement a line: the mask written once on one line...
    const bool hit = platform::Physics::Raycast(platform::Vector3::zero(), platform::Vector3::up(),
                                                END_VALUE, platform::LayerMask::GetMask("Default"));
    // ...and once split over lines, one argument each.
    const bool sameHit =
        platform::Physics::Raycast(platform::Vector3::zero(), platform::Vector3::up(), END_VALUE,
                                   platform::LayerMask::GetMask("Default"));
    // Nothing moves between the two casts and their arguments are equal, so a difference would
    // mean that the two layouts no longer say the same thing.
    if (hit != sameHit)
        Debug::LogError("Two forms of one ray disagree");

    // The events are members of the object that subscribes to them, so they go when it goes.
    OnExampleEvent1.Subscribe(this, &LayoutConventions::LayoutConventions_OnExampleEvent1);
    OnExampleEventWithLongerName.Subscribe(
        this, &LayoutConventions::LayoutConventions_OnExampleEventWithLongerName);
    OnExampleEvent3.Subscribe(this, &LayoutConventions::LayoutConventions_OnExampleEvent3);
}

StyleGuide::ClassConventions::ClassConventions() = default;

StyleGuide::ClassConventions::~ClassConventions() = default;

// Returns a reference, so a caller can write an element as well as read it. The index must lie
// within 0 to 4: the cast changes only the type, and -1 would turn into the largest size_t.
int& StyleGuide::ClassConventions::operator[](int _index) {
    return privateArray[static_cast<size_t>(_index)];
}

// Must mirror OnDisable: the same object and method are named in both, so that a component
// switched off and on again does not gather subscriptions.
void StyleGuide::ClassConventions::OnEnable() {
    OnClicked.Subscribe(this, &ClassConventions::ClassConventions_OnClicked);
}

void StyleGuide::ClassConventions::OnDisable() {
    OnClicked.Unsubscribe(this, &ClassConventions::ClassConventions_OnClicked);
}

// The clicked object plays no part; the result comes from the two fields. With protectedField at 2
// and examplePublicField at 3, the private field becomes 5.
void StyleGuide::ClassConventions::ClassConventions_OnClicked(platform::GameObject* /*_target*/) {
    thisIntMustBeSerializable = protectedField + examplePublicField;
    PrivateMethod();
    ClassNames();
}

// The clip is not read in any of these bodies, so a null pointer does no harm here.
void StyleGuide::MethodsConventions::PlaySound(const platform::AudioClip* /*clip*/) {}

void StyleGuide::MethodsConventions::PlaySound(const platform::AudioClip* /*clip*/,
                                               float /*volume*/) {}

void StyleGuide::MethodsConventions::PlaySound1(const platform::AudioClip* /*clip*/) {}

void StyleGuide::MethodsConventions::PlaySound2(const platform::AudioClip* /*clip*/,
                                                float /*volume*/) {}

void StyleGuide::MethodsConventions::MethodParametersOrder() {
    platform::GameObject* player = nullptr;
    platform::GameObject* weapon = nullptr;
    // Starts as true so that the callee's reset to false has something to change. After the call
    // the player is still null and the weapon points to the new object.
    bool error = true;
    m_methods.ConfigurePlayerSkin(true, player, weapon, error);
}

void StyleGuide::MethodsConventions::MethodParametersLimit(int /*a*/, int /*b*/, int /*c*/,
                                                           int /*d*/, int /*e*/, int /*f*/,
                                                           int /*g*/) {}

void StyleGuide::MethodsConventions::LambdaExpressionExample() {
    const std::vector<int> values = {1, 2, 3, 4, 5};
    std::vector<int> named;
    // back_inserter appends, so the target may start empty; copying straight to begin() would
    // write past its end. Order is kept, giving 3, 4, 5 here and in the shorter form below.
    std::copy_if(values.begin(), values.end(), std::back_inserter(named),
                 [](int index) { return index > 2; });
    std::vector<int> terse;
    std::copy_if(values.begin(), values.end(), std::back_inserter(terse),
                 [](int x) { return x > 2; });
}

void StyleGuide::MethodsConventions::MethodParametersCheck(Example* exampleObject) {
    if (exampleObject == nullptr) {
        Debug::LogError("The parameter exampleObject can't be null");
        // Leaves before the dereference below, which a null pointer would not survive.
        return;
    }
    // A scoped enumeration does not turn into a number by itself, hence the cast; Error is logged
    // as 2.
    Debug::Log(Format("Status: {0}", static_cast<int>(exampleObject->Status())));
}

void StyleGuide::VariableConventions::VariableDeclarations() {
    // One declaration a line, each named for what it holds.
    const std::string id = m_example.DummyObject().ID();
    const std::string secondID = m_example.OldDummyObject().ID();
    Debug::Log(Format("Id: {0}", id));
    Debug::Log(Format("secondID: {0}", secondID));
}

void StyleGuide::VariableConventions::VariableNames() {
    const std::string sourceId = m_example.DummyObject().ID();
    const std::string targetId = m_example.OldDummyObject().ID();
    Debug::Log(Format("SourceId: {0}", sourceId));
    Debug::Log(Format("TargetId: {0}", targetId));
}

void StyleGuide::VariableConventions::NumericVariables() {
    const int randomIndex = m_example.GetRandomInt();
    const int score = m_example.CalculateScore();
    Debug::Log(Format("Random Index: {0}", randomIndex));
    Debug::Log(Format("Score: {0}", score));
}

void StyleGuide::VariableConventions::CharacterAndStrings() {
    const int points = m_example.CalculateScore();
    Debug::Log(Format("You have won {0} points", points));
    // The number has to become a string before it is joined: adding an int to a literal would move
    // the pointer instead of appending digits.
    Debug::Log("You have won " + std::to_string(points) + " points");

    // Many pieces go through a builder...
    std::ostringstream builder;
    for (int i = 0; i < 100; ++i)
        builder << i << '\n';
    // ...not through a text copied on every step.
    std::string concatenated;
    // Every pass builds a new string out of all the text so far. The final one has 190 characters,
    // ten from the one-digit numbers and 180 from the ninety two-digit ones.
    for (int i = 0; i < 100; ++i)
        concatenated = concatenated + std::to_string(i);
}

void StyleGuide::VariableConventions::Booleans() {
    // Only Ok passes, so a status that is still Undefined is reported like a real error.
    const bool isOk = m_example.Status() == Example::StatusEnum::Ok;
    if (!isOk)
        Debug::LogError("Some error occured. The game doesn't ended well");
}

void StyleGuide::VariableConventions::UsingEnums() {
    // A mode named by the server is parsed into the enumeration...
    const std::string serverMode = m_example.GetGameModeFromServer();
    // Starting from None gives text that matches no known mode a defined value.
    GameModes mode = GameModes::None;
    if (serverMode == "DeathMatch")
        mode = GameModes::DeathMatch;
    // ...rather than compared as text.
    const bool deathMatch = serverMode == "DEATH_MATCH";
    if (deathMatch != (mode == GameModes::DeathMatch))
        Debug::Log(serverMode);
}

void StyleGuide::VariableConventions::Arrays() {
    std::array<std::array<int, 5>, 5> grid{};
    grid[0][0] = 1;
    const int index = m_example.GetRandomInt();
    // Takes the number of rows, 5, from the type at compile time, so the check below follows the
    // grid if its size changes.
    constexpr int max = static_cast<int>(std::tuple_size_v<decltype(grid)>);
    // Both ends are tested while the index is still signed; after the cast a negative one would
    // look like a huge row. Index 4 passes and 5 is refused.
    if (index < 0 || index >= max) {
        Debug::LogError(Format("Array out of range. Index: {0} Max: {1}", index, max));
        return;
    }
    // GetRandomInt gives 0, so this overwrites the 1 stored in the first cell above.
    grid[static_cast<size_t>(index)][0] = 2;
}

void StyleGuide::StatementsConventions::Conditionals() {
    const std::string text = m_example.GetLocalizedText(Example::LOCALIZED_TITLE);
    // An empty text is tested as such.
    if (text.empty())
        return;
    for (const char character : text) {
        if (m_example.IsLetter(character)) {
            continue;
        } else if (m_example.IsNumber(character)) {
            continue;
        } else if (m_example.IsPunctiation(character)) {
            continue;
        } else {
            // Wraps the character in a text of length one, so it is formatted as text and not as a
            // bare char.
            Debug::LogError(Format("Unrecognized char: {0}", std::string(1, character)));
            Debug::LogError("Notify of error");
        }
    }
}

platform::Routine StyleGuide::StatementsConventions::Loops() {
    const std::vector<std::string> names = {"Alpha", "Unnamed", "Omega"};
    // A search stops at what it looks for.
    for (const std::string& name : names) {
        // Stops at the second name, so the third is not looked at.
        if (name == "Unnamed")
            break;
    }
    // Indexed where the index is needed, by element otherwise.
    for (size_t i = 0; i < names.size(); ++i)
        Debug::Log(Format("{0}: {1}", static_cast<int>(i), names[i]));
    for (const std::string& name : names)
        Debug::Log(name);
    [[maybe_unused]] int counted = 0;
    for (int i = 0; i < 100; ++i)
        ++counted;
    // Runs from 100 down to 1, a hundred passes like the loop above, which brings the counter back
    // to 0.
    for (int i = 100; i > 0; --i)
        --counted;
    // A wait always has a bound.
    constexpr float TIME_OUT = 10.0f;
    // Read once before the loop, so the limit covers the whole wait and not a single frame.
    const float started = platform::Time::time();
    // The status is tested before the clock, so an Ok that arrives late still ends the wait
    // without an error. The dummy starts as Undefined, and unless that changes the routine ends
    // through the time-out.
    while (m_example.Status() != Example::StatusEnum::Ok) {
        if (platform::Time::time() - started > TIME_OUT) {
            Debug::LogError("TimeOut");
            co_return;
        }
        // Hands control back for a frame; without it the loop would spin inside one frame and
        // nothing else could change the status.
        co_await platform::NextFrame();
    }
}

int StyleGuide::CommentsConventions::Method1(int /*param1*/) {
    return 0;
}

platform::Routine StyleGuide::EngineConventions::WaitOneFrameGood() {
    co_await platform::NextFrame();
}

// Allocates the wait object on the heap for each call. The pointer is a local of the routine, so
// the object outlives the suspension and is freed once the routine ends.
platform::Routine StyleGuide::EngineConventions::WaitOneFrameBad() {
    const auto wait = std::make_unique<platform::WaitForEndOfFrame>();
    co_await *wait;
}

// Has no exit of its own, so whoever starts it must keep the handle to stop it.
platform::Routine StyleGuide::EngineConventions::EndlessLogging() {
    while (true) {
        Debug::Log("Still running");
        co_await platform::NextFrame();
    }
}

void StyleGuide::EngineConventions::Open() {
    dummyComponent = GetComponent<platform::Component>();
    // Calling a routine like a plain method only creates it: it never runs.
    [[maybe_unused]] platform::Routine created = EndlessLogging();
}

// Only forgets the pointer; the object it pointed to is not deleted.
void StyleGuide::EngineConventions::Close() {
    m_example = nullptr;
}

void StyleGuide::EngineConventions::StartAndStopRoutines() {
    // Routines are kept and stopped through their handles.
    const platform::Coroutine first = StartCoroutine(EndlessLogging());
    // The handle has to be the one StartCoroutine returned: calling EndlessLogging() again would
    // make a different routine. Starting over likewise takes a new routine and a new handle.
    StopCoroutine(first);
    const platform::Coroutine second = StartCoroutine(EndlessLogging());
    StopCoroutine(second);
}

platform::Routine StyleGuide::EngineConventions::WaitForServer() {
    co_await platform::NextFrame();
}

// Returns without waiting for the routine, and drops the handle, so the caller has no means here
// to stop it or to learn when it ends.
void StyleGuide::EngineConventions::RequestDataFromServer() {
    StartCoroutine(WaitForServer());
}

}  // namespace game::CodeConventions
