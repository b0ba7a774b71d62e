// The body of a survivor that plays item sequences in tests, its components
// in the order the survivor's template has them: stats, the survivor (local
// or remote), what the test adds before movement (a damage doer, a rigid
// body), movement with fake input, and a model animated by `controller`.
// The test adds its animator helpers and equipment after it.
#pragma once

#include <functional>

#include "actors/actions/AnimationNotifier.h"
#include "actors/stats/ActorStatModule.h"
#include "core/input/InputController.h"
#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"

namespace game::testing {

struct SequenceTestBody {
    platform::GameObject* body = nullptr;
    Survivor* survivor = nullptr;
    InputController* input = nullptr;
};

inline SequenceTestBody MakeSequenceTestBody(
    const char* name, bool isLocal, const char* controller,
    const std::function<void(platform::GameObject*)>& beforeMovement = {}) {
    SequenceTestBody made;
    made.body = platform::GameObject::Create(name);
    made.body->AddComponent<ActorStatModule>();
    made.survivor = made.body->AddComponent<Survivor>();
    made.survivor->SetIsLocalPlayer(isLocal);
    if (beforeMovement)
        beforeMovement(made.body);
    made.body->AddComponent<HumanControllerMovementSpeed>();
    made.body->AddComponent<HumanController>();
    made.input = made.body->AddComponent<InputController>();
    made.input->Initialize(isLocal, made.body->transform(), nullptr);
    made.input->SetFakeInput(true);
    platform::GameObject* model = platform::GameObject::Create("Model");
    model->transform()->SetParent(made.body->transform());
    model->AddComponent<platform::Animator>()->SetController(controller);
    model->AddComponent<AnimationNotifier>();
    return made;
}

}  // namespace game::testing
