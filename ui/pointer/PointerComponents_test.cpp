/*
 * Checks how dragging turns a model and how an interceptor keeps pointer events from what lies
 * beneath it. Two tests call the component handlers directly with hand-made event data, so the
 * numbers depend on the components alone. The other two send clicks and drags through EventSystem
 * to images on a canvas, so they also cover which object receives the event.
 */
#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTesting.h"
#include "ui/pointer/SimpleDragRotate.h"
#include "ui/pointer/TouchInterceptor.h"

namespace game {
namespace {

using platform::EventSystem;
using platform::GameObject;
using platform::PointerEventData;
using platform::Quaternion;
using platform::Vector3;

class PointerComponentsTest : public platform::testkit::UiTest {};

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Angle(a, b);
}

TEST_F(PointerComponentsTest, DragTurnsTheModelAboutItsOwnUpAxisBySpeedTimesPixels) {
    struct Case {
        float speed;
        float dx, dy;
        float degrees;
    };
    const Case cases[] = {
        {0.125f, 80, 0, 10},    // the default speed
        {0.125f, -80, 0, -10},  // back the other way
        {0.125f, 0, 120, 0},    // vertical movement does not turn
        {0.5f, 30, 45, 15},
    };
    // Degrees are speed times horizontal pixels: 0.125 * 80 = 10, and 0.5 * 30 = 15 with the 45
    // vertical pixels ignored.
    for (const Case& c : cases) {
        GameObject* model = GameObject::Create("Model");
        // Tilted, so its own up axis is not the world's.
        const Quaternion tilt = Quaternion::Euler(30, 0, 0);
        model->transform()->SetRotation(tilt);
        auto* rotate = model->AddComponent<SimpleDragRotate>();
        // A row whose speed the new component already has runs without SetSpeed, so it exercises
        // the untouched default.
        if (c.speed != rotate->Speed())
            rotate->SetSpeed(c.speed);
        PointerEventData data;
        data.delta = {c.dx, c.dy};
        rotate->OnDrag(data);
        // The turn stands on the right of the tilt, which applies it in the model's own frame; the
        // reverse order would turn about the world's up axis.
        const Quaternion expected = tilt * Quaternion::Euler(0, c.degrees, 0);
        EXPECT_LT(AngleBetween(model->transform()->rotation(), expected), 1e-3f)
            << c.dx << "," << c.dy << " at " << c.speed;
        platform::Object::DestroyImmediate(model);
    }
}

TEST_F(PointerComponentsTest, DragAcrossTheTouchAreaTurnsTheModelEveryMove) {
    platform::Canvas* canvas = MakeCanvas();
    GameObject* area = MakeImage(canvas, "ModelTouchArea", {0, 0, 400, 400});
    auto* rotate = area->AddComponent<SimpleDragRotate>();
    ASSERT_TRUE(EventSystem::BeginDrag(area));
    // Drag takes absolute positions, so both moves are offset from where the drag began.
    const platform::Vector2 start = EventSystem::currentEventData().position;
    EventSystem::Drag(start + platform::Vector2(40, 0));
    EventSystem::Drag(start + platform::Vector2(80, 10));
    EventSystem::EndDrag(area);
    // Both moves must count: 80 pixels in total at the default 0.125 give 10 degrees, while the
    // last 40 alone would give 5.
    EXPECT_NEAR(rotate->transform()->localEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(PointerComponentsTest, InterceptorMarksOnlyTheFirstFingersEventsUsed) {
    GameObject* go = GameObject::Create("Interceptor");
    auto* interceptor = go->AddComponent<TouchInterceptor>();
    IDraggable* draggable = interceptor;
    using Handler = void (*)(TouchInterceptor&, PointerEventData&);
    const Handler handlers[] = {
        [](TouchInterceptor& t, PointerEventData& d) { t.OnPointerClick(d); },
        [](TouchInterceptor& t, PointerEventData& d) { t.OnDrag(d); },
        [](TouchInterceptor& t, PointerEventData& d) { t.OnEndDrag(d); },
        [](TouchInterceptor& t, PointerEventData& d) { t.OnDrop(d); },
    };
    for (Handler handler : handlers) {
        for (int pointer : {0, 1, 2}) {
            // Fresh data for each call, since a used flag left by pointer 0 would spoil the check
            // for pointer 1.
            PointerEventData data;
            data.pointerId = pointer;
            handler(*interceptor, data);
            EXPECT_EQ(data.used, pointer == 0) << "pointer " << pointer;
        }
    }
    // The pointer id keeps its default here, so this also expects that default to count as the
    // first finger.
    PointerEventData viaInterface;
    draggable->OnDrag(viaInterface);
    EXPECT_TRUE(viaInterface.used);
    draggable->OnDragStarts();  // nothing to do, and nothing fails
}

TEST_F(PointerComponentsTest, InterceptorOverAButtonSwallowsTheTapAndTheDrag) {
    platform::Canvas* canvas = MakeCanvas();
    GameObject* buttonObject = MakeImage(canvas, "Button", {0, 0, 200, 200});
    auto* button = buttonObject->AddComponent<platform::Button>();
    int clicks = 0;
    button->onClick.Subscribe(this, [&clicks] { ++clicks; });
    // The rotator sits on the button's own object, so a drag that got past the sink would show in
    // that object's angles.
    auto* model = buttonObject->AddComponent<SimpleDragRotate>();

    ASSERT_TRUE(EventSystem::Click(platform::Vector2(50, 50)));
    ASSERT_EQ(clicks, 1) << "the button takes taps before the sink is laid over it";

    // Made after the button and covering only part of it: (50, 50) lies under the sink, (150, 150)
    // on the button alone.
    GameObject* sink = MakeImage(canvas, "Sink", {0, 0, 100, 100});
    sink->AddComponent<TouchInterceptor>();
    EXPECT_TRUE(EventSystem::Click(platform::Vector2(50, 50)));
    EXPECT_TRUE(EventSystem::currentEventData().used);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::BeginDrag(platform::Vector2(50, 50)));
    // These 40 pixels would turn the model by 5 degrees at the default speed if they reached it.
    EventSystem::Drag(platform::Vector2(90, 50));
    EventSystem::EndDrag(platform::Vector2(90, 50));
    EXPECT_EQ(model->transform()->localEulerAngles(), Vector3::zero());

    // Beside the sink the button still hears the pointer.
    EXPECT_TRUE(EventSystem::Click(platform::Vector2(150, 150)));
    // The tap before the sink was added and this one; the tap on the sink added nothing.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(EventSystem::currentEventData().used) << "cleared for the next event";
}

}  // namespace
}  // namespace game
