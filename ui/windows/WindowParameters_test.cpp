/*
 * Drives the parameter table through a real Window: each test fills a table, hands it over with
 * Use, then reads it back through the window's getters. The results checked are the returned flag,
 * the output variable and the captured log lines. Between them the tests cover failing reads,
 * exact types and pointer identity, engine objects before and after destruction, and empty
 * references.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowParameters.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// Not derived from platform::Object, so pointers to it take the std::any route in Make and TryGet,
// not the weak reference.
struct Payload {
    int value = 0;
};

// The object name "Probe" and the type InfoWindow set here reappear in the expected error lines,
// so changing either breaks those strings.
class WindowParametersTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::GameObject* go = platform::GameObject::Create("Probe");
        m_window = go->AddComponent<Window>();
        m_window->SetWindowType(WindowTypes::InfoWindow);
    }

    // Takes the pointer by value: a test that passes its own `p` keeps a share and can still
    // inspect the table afterwards.
    void Use(WindowParametersPtr parameters) {
        m_window->Initialize(WindowOpenModes::Overlay, std::move(parameters));
    }

    Window* m_window = nullptr;
};

// Each case gets one step further than the one before: no table, no entries, no such key, a null
// entry, an entry of another type.
TEST_F(WindowParametersTest, GettersFailWithTheLineNamingKeyTypeAndWindow) {
    struct Case {
        const char* name;
        std::function<WindowParametersPtr()> table;
        const char* expected;
    };
    const Case cases[] = {
        {"absent table", [] { return WindowParametersPtr(); },
         "[ERROR] Can't get Cost of type Int32 in window Probe Type: InfoWindow. m_parameters is "
         "null"},
        {"empty table", [] { return MakeWindowParameters(); },
         "[ERROR] Can't get Cost of type Int32 in window Probe Type: InfoWindow. m_parameters "
         "exist but is empty"},
        {"missing key",
         [] {
             auto p = MakeWindowParameters();
             // An unrelated entry keeps the table from being empty, so the lookup gets as far as
             // the missing key.
             p->Set("Other", 1);
             return p;
         },
         "[ERROR] Can't get Cost of type Int32 in window Probe Type: InfoWindow. The given key "
         "doesn't exist"},
        {"null value",
         [] {
             auto p = MakeWindowParameters();
             p->SetNull("Cost");
             return p;
         },
         "[ERROR] Can't get Cost of type Int32 in window Probe Type: InfoWindow. The value is "
         "null."},
        {"wrong type",
         [] {
             auto p = MakeWindowParameters();
             // The text "12" is not parsed into a number: any_cast<int> on a stored std::string
             // fails, and the line names String.
             p->Set("Cost", std::string("12"));
             return p;
         },
         "[ERROR] Can't get Cost of type Int32 in window Probe Type: InfoWindow. Key exist but "
         "the value type String is wrong. Casting failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.table());
        for (bool viaObjectGetter : {false, true}) {
            // Starts at 7 so that the 0 expected below proves the getter reset it; TryGet alone
            // leaves its output untouched on failure.
            int value = 7;
            // A fresh capture per getter, so exactly one entry means this one call logged once.
            LogCapture log;
            const bool ok = viaObjectGetter ? m_window->GetObjectParameter("Cost", value, true)
                                            : m_window->GetValueParameter("Cost", value, true);
            EXPECT_FALSE(ok);
            EXPECT_EQ(value, 0);
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].type, LogType::Error);
            EXPECT_EQ(log.Entries()[0].message, c.expected);
        }
        // Not required: the same answer without a line.
        LogCapture quiet;
        int value = 7;
        EXPECT_FALSE(m_window->GetObjectParameter("Cost", value, false));
        EXPECT_FALSE(m_window->GetValueParameter("Cost", value, false));
        EXPECT_TRUE(quiet.Entries().empty());
    }
}

TEST_F(WindowParametersTest, ValuesComeBackWithTheirExactTypeAndIdentity) {
    auto shared = std::make_shared<Payload>();
    // The table stores only the address of this local, so it must outlive every read through
    // "Plain" and "List".
    Payload plain;
    int calls = 0;
    auto p = MakeWindowParameters();
    p->Set("Cost", 12);
    p->Set("Flag", true);
    // The literal arrives in Make as const char* and is stored as std::string, which is why the
    // std::string read below matches.
    p->Set("Text", "Unknown");
    p->Set("Mode", WindowOpenModes::Single);
    p->Set("Shared", shared);
    p->Set("Plain", &plain);
    p->Set("List", std::vector<Payload*>{&plain});
    p->Set("Callback", std::function<void(bool)>([&calls](bool) { ++calls; }));
    Use(p);

    LogCapture log;
    int cost = 0;
    bool flag = false;
    std::string text;
    WindowOpenModes mode = WindowOpenModes::None;
    std::shared_ptr<Payload> sharedOut;
    Payload* sharedRaw = nullptr;
    Payload* plainOut = nullptr;
    std::vector<Payload*> list;
    std::function<void(bool)> callback;
    EXPECT_TRUE(m_window->GetValueParameter("Cost", cost, true));
    EXPECT_TRUE(m_window->GetValueParameter("Flag", flag, true));
    EXPECT_TRUE(m_window->GetValueParameter("Text", text, true));
    EXPECT_TRUE(m_window->GetValueParameter("Mode", mode, true));
    EXPECT_TRUE(m_window->GetObjectParameter("Shared", sharedOut, true));
    // No Payload* is stored under this key; TryGet falls back to the shared_ptr<Payload> and hands
    // out its raw pointer, which adds no ownership.
    EXPECT_TRUE(m_window->GetObjectParameter("Shared", sharedRaw, true));
    EXPECT_TRUE(m_window->GetObjectParameter("Plain", plainOut, true));
    EXPECT_TRUE(m_window->GetObjectParameter("List", list, true));
    EXPECT_TRUE(m_window->GetObjectParameter("Callback", callback, true));
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(cost, 12);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "Unknown");
    EXPECT_EQ(mode, WindowOpenModes::Single);
    EXPECT_EQ(sharedOut, shared);
    EXPECT_EQ(sharedRaw, shared.get());
    EXPECT_EQ(plainOut, &plain);
    EXPECT_EQ(list, std::vector<Payload*>{&plain});
    // The callback read back is a copy, but its lambda captured `calls` by reference, so one call
    // moves the local from 0 to 1.
    callback(true);
    EXPECT_EQ(calls, 1);

    // A value of another plain type does not convert.
    long wide = 0;
    // The stored int 12 would fit both long and float, yet any_cast matches exact types only, so
    // even a lossless widening is refused.
    float single = 0;
    EXPECT_FALSE(m_window->GetValueParameter("Cost", wide, false));
    EXPECT_FALSE(m_window->GetValueParameter("Cost", single, false));
}

TEST_F(WindowParametersTest, EngineObjectsReadAsTheirClassesAndAsNullOnceDestroyed) {
    platform::GameObject* go = platform::GameObject::Create("Hero");
    auto* survivor = go->AddComponent<Survivor>();
    auto p = MakeWindowParameters();
    p->Set("Survivor", survivor);
    p->Set("Source", go);
    Use(p);

    Survivor* asSurvivor = nullptr;
    platform::Component* asComponent = nullptr;
    platform::GameObject* source = nullptr;
    EXPECT_TRUE(m_window->GetObjectParameter("Survivor", asSurvivor, true));
    // Reading as a base class works because TryGet uses dynamic_cast on the stored object, not a
    // comparison of type names.
    EXPECT_TRUE(m_window->GetObjectParameter("Survivor", asComponent, true));
    EXPECT_TRUE(m_window->GetObjectParameter("Source", source, true));
    EXPECT_EQ(asSurvivor, survivor);
    EXPECT_EQ(asComponent, survivor);
    EXPECT_EQ(source, go);

    {
        LogCapture log;
        // A class the object is not: the cast gives null while the entry itself is alive, so the
        // line reports a wrong type, named after the object's own class, instead of a null value.
        Window* asWindow = nullptr;
        EXPECT_FALSE(m_window->GetObjectParameter("Survivor", asWindow, true));
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "Can't get Survivor of type Window in window Probe Type: "
                                 "InfoWindow. Key exist but the value type Survivor is wrong."));
    }

    // The table still has the entry, but its weak reference now reads null, so the same key that
    // worked above fails as a null value.
    platform::Object::DestroyImmediate(go);
    LogCapture log;
    EXPECT_FALSE(m_window->GetObjectParameter("Survivor", asSurvivor, true));
    // It pointed at the survivor after the first read, so null here shows that the failed getter
    // cleared the stale pointer.
    EXPECT_EQ(asSurvivor, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Can't get Survivor of type Survivor in window Probe Type: "
                             "InfoWindow. The value is null."));
}

TEST_F(WindowParametersTest, EmptyReferencesAreStoredAsNull) {
    auto p = MakeWindowParameters();
    // The casts keep the static pointer type, so Make goes through its pointer branch; a bare
    // nullptr would take the separate nullptr_t one.
    p->Set("Pointer", static_cast<Payload*>(nullptr));
    p->Set("Shared", std::shared_ptr<Payload>());
    p->Set("Callback", std::function<void()>());
    p->Set("Object", static_cast<Survivor*>(nullptr));
    // Nullable leaves std::string out, so this is stored as a value.
    p->Set("Text", std::string());
    Use(p);
    for (const char* key : {"Pointer", "Shared", "Callback", "Object"}) {
        SCOPED_TRACE(key);
        // A null entry still occupies its key: the parameter is present, and only IsNull tells it
        // from one holding a value.
        EXPECT_TRUE(m_window->HasParameter(key));
        ASSERT_NE(p->Find(key), nullptr);
        EXPECT_TRUE(p->Find(key)->IsNull());
    }
    // An empty text is a text, not a null.
    std::string text = "x";
    // Success with "x" replaced by "" shows the empty text was really read, not skipped.
    EXPECT_TRUE(m_window->GetValueParameter("Text", text, true));
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace game
