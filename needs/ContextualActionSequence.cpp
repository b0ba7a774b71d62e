/*
 * Plays one contextual interaction of an actor, from the check of the request to the clean-up.
 * CanBePlayed finds the entity and its source and prepares the matching step, so it has to succeed
 * before Play, which takes the locks, claims the entity and either walks to the source or starts
 * the type's step. StepEnded, Update, damage and the entity's answers decide when the play is
 * over. They all go through End, which releases what Play took and forgets what CanBePlayed found.
 * Serialize and Deserialize carry the request and step state between peers, where a copy that
 * isn't driven locally leaves the decisions to the driving side.
 */
#include "needs/ContextualActionSequence.h"

#include <cmath>
#include <vector>
#include "actors/sequences/SequencePlayer.h"

#include "actors/actions/BaseMovementController.h"
#include "actors/player/SneakAttackTarget.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "camera_hud/PlayerUI.h"
#include "city/BuildingBenchContextualTarget.h"
#include "city/CityData.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "core/input/InputController.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "needs/DummyContextualTarget.h"
#include "needs/GatherSourceWithHealth.h"
#include "needs/IContextualActionTarget.h"
#include "needs/LootableInventory.h"
#include "needs/PickupSource.h"
#include "needs/RepairableKeyLock.h"
#include "needs/ToolItemSO.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(ContextualActionSequence);

using LockAction = BaseMovementController::LockAction;
using platform::Vector3;

const ErrorEntry ContextualActionSequence::ENTITY_DOESNT_EXIST{0, "The entity doesn't exist"};
const ErrorEntry ContextualActionSequence::INVALID_LOOT_ACTION{
    1, "The Contextual Action Source doesn't have a LootableInventory component added"};
const ErrorEntry ContextualActionSequence::INVALID_GATHER_ACTION{
    2, "The Contextual Action Source doesn't have a GatherSourceWithHealth component added"};
const ErrorEntry ContextualActionSequence::NO_TOOL_ERROR{
    3, "The user doesn't have a valid tool in his inventory to use this GatherSource"};
const ErrorEntry ContextualActionSequence::INVALID_PICKUP_ACTION{
    4, "The Contextual Action Source doesn't have a PickupSource component added"};
const ErrorEntry ContextualActionSequence::CONTEXTUAL_NO_ACTIVE_ERROR{
    5, "The Contextual Action Source should be interactible in order to be used."};
const ErrorEntry ContextualActionSequence::INVALID_BENCH_SOURCE{
    6,
    "The Contextual Action Source  doesn't have a BuildingBenchContextualTarget component added"};
const ErrorEntry ContextualActionSequence::INVALID_REPAIR_KEY_LOCK_SOURCE{
    6, "The Contextual Action Source  doesn't have a RepairableKeyLock component added"};
const ErrorEntry ContextualActionSequence::INVALID_SNEAK_ATTACK_TARGET_SOURCE{
    7, "The Contextual Action Source  doesn't have a SneakAttackTarget component added"};
const ErrorEntry ContextualActionSequence::NO_SOURCE_FOUND{
    5, "No contextual action source found with the given ContexualActionType."};
const ErrorEntry ContextualActionSequence::NO_BUILDING_FOUND{8, "No buildingSO found."};

// --- ContextualActionSequenceParam -------------------------------------------

bool ContextualActionSequenceParam::IsEqualTo(const SequenceParam* sequenceParam) const {
    if (!SequenceParam::IsEqualTo(sequenceParam))
        return false;
    const auto* other = dynamic_cast<const ContextualActionSequenceParam*>(sequenceParam);
    // LocalPlayerItemData isn't compared, and Serialize doesn't write it either, so two requests
    // that differ only there count as equal. A null or a parameter of another type gives a null
    // cast and is unequal.
    return other != nullptr && other->ContextualActionType == ContextualActionType &&
           other->ToolItemId == ToolItemId && other->LocalId == LocalId;
}

void ContextualActionSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    // The type's own fields go back to their empty values, so a parameter that is used again can't
    // carry over the last entity, tool or item data.
    LocalId.clear();
    ToolItemId = ItemIds::None;
    ContextualActionType = ContextualActionTypes::None;
    LocalPlayerItemData.reset();
}

std::string ContextualActionSequenceParam::ToString() const {
    return platform::Format("{0}, {1}: {2}, {3}: {4}, {5}: {6}", SequenceParam::ToString(),
                            "LocalId", LocalId, "ToolItemId", game::ToString(ToolItemId),
                            "ContextualActionType", game::ToString(ContextualActionType));
}

// --- ContextualActionSequence ------------------------------------------------

ContextualActionSequence::ContextualActionSequence() = default;
ContextualActionSequence::~ContextualActionSequence() = default;

// Steps are started, synced and read back by index. The order here must therefore agree with the
// *_STEP constants and be the same on both ends of the stream.
void ContextualActionSequence::RegisterSteps() {
    RegisterStep(m_goToStep);
    RegisterStep(m_lootingStep);
    RegisterStep(m_gatherWithToolStep);
    RegisterStep(m_gatherAnimStep);
    RegisterStep(m_pickupStep);
    RegisterStep(m_benchStep);
    RegisterStep(m_repairKeyLockStep);
    RegisterStep(m_sneakAttackStep);
    RegisterStep(m_bedStep);
    RegisterStep(m_pushButtonStep);
}

void ContextualActionSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    // A null owner leaves the references found earlier in place. The owner may lack some of these
    // components, so the methods below test each reference before calling through it.
    if (owner == nullptr)
        return;
    m_movementController = owner->GetComponent<BaseMovementController>();
    m_inputController = owner->GetComponent<InputController>();
    m_contextualActionUser = owner->GetComponent<ContextualActionUser>();
    m_survivor = owner->GetComponent<Survivor>();
    m_basicDamageTarget = owner->GetComponent<BasicDamageTarget>();
}

GatherSourceWithHealth* ContextualActionSequence::GatherSource() const {
    return m_gatherSourceWithHealth.Get();
}

bool ContextualActionSequence::IsDriving() const {
    // True just for the local player's survivor, and false when the owner has no Survivor. It
    // gates what may be done once per interaction: the target check, the claim on the entity, the
    // walk, the dummy trigger and the cancel on damage.
    return m_survivor && m_survivor->IsLocalPlayer();
}

bool ContextualActionSequence::IsTutorialSource() const {
    const auto params = Params();
    // For this one entity the joystick is switched off when the walk starts, and movement input
    // doesn't cancel the play.
    return params && params->LocalId == TUTORIAL_ENTITY_ID;
}

ErrorRegistry& ContextualActionSequence::CanBePlayed(
    const std::shared_ptr<ContextualActionSequenceParam>& param) {
    // This does more than check: it replaces the found references and hands them to the steps that
    // Play will start. Calling it again discards the result of the call before.
    ErrorRegistry& errors = Sequence::CanBePlayed(param);
    ClearFound();
    if (!param) {
        errors.AddError(-1, "No contextual action record");
        return errors;
    }
    ServerEntity* entity = nullptr;
    ContextualActionSource* source = nullptr;
    if (ServerEntities::GetEntityByLocalId(param->LocalId, entity) && entity != nullptr) {
        m_serverEntity = entity;
        // An entity of another class leaves this null; Play then claims nothing and End has
        // nothing to cancel.
        m_interactiveEntity = dynamic_cast<InteractiveEntity*>(entity);
        // The last one wins when the entity carries several of the type.
        for (ContextualActionSource* candidate :
             entity->gameObject()->GetComponentsInChildren<ContextualActionSource>(true))
            if (candidate->Type() == param->ContextualActionType)
                source = candidate;
        if (source == nullptr)
            errors.AddError(NO_SOURCE_FOUND, true);
    } else {
        errors.AddError(ENTITY_DOESNT_EXIST.Code, platform::Format("{0} {1}", param->LocalId,
                                                                   ENTITY_DOESNT_EXIST.ToString()));
    }
    m_contextualActionSource = source;

    // Only the driving side asks the target. A copy of another player's interaction skips the
    // question, because the target's local state may already have changed through that same
    // interaction.
    if (IsDriving() && !errors.HasErrors() && source != nullptr) {
        const IContextualActionTarget* target = source->ContextualTarget();
        if (target == nullptr || !target->CanBeInteracted(m_contextualActionUser.Get()))
            errors.AddError(CONTEXTUAL_NO_ACTIVE_ERROR, true);
    }

    // Components are looked up on the source's own object, not its children. A step gets its input
    // only if the checks above passed.
    if (!errors.HasErrors() && source != nullptr) {
        platform::GameObject* object = source->gameObject();
        switch (param->ContextualActionType) {
            case ContextualActionTypes::Loot:
                if (object->GetComponent<LootableInventory>() == nullptr)
                    errors.AddError(INVALID_LOOT_ACTION, true);
                break;
            case ContextualActionTypes::SneakAttack:
                if (auto* target = object->GetComponent<SneakAttackTarget>())
                    m_sneakAttackStep.SetSneakAttackTargetSource(target);
                else
                    errors.AddError(INVALID_SNEAK_ATTACK_TARGET_SOURCE, true);
                break;
            case ContextualActionTypes::Gather: {
                auto* gather = object->GetComponent<GatherSourceWithHealth>();
                if (gather == nullptr) {
                    errors.AddError(INVALID_GATHER_ACTION, true);
                    break;
                }
                // StartContextualActionSequence reads this reference again to choose between the
                // hands step and the tool step.
                m_gatherSourceWithHealth = gather;
                if (gather->GatherType() == GatherTypes::WithTool) {
                    const ItemDatabase* database = ItemDatabase::Instance();
                    // An id of None skips the lookup, and an id that doesn't resolve to a
                    // ToolItemSO gives null as well. Both end in NO_TOOL_ERROR, so the tool step
                    // isn't played without a tool.
                    m_toolItem = database != nullptr && param->ToolItemId != ItemIds::None
                                     ? database->GetItem<ToolItemSO>(param->ToolItemId)
                                     : nullptr;
                    if (m_toolItem == nullptr)
                        errors.AddError(NO_TOOL_ERROR, true);
                }
                if (gather->GatherType() == GatherTypes::WithHands)
                    m_gatherAnimStep.SetGatherSource(gather);
                else if (gather->GatherType() == GatherTypes::WithTool) {
                    m_gatherWithToolStep.SetGatherSource(gather);
                    m_gatherWithToolStep.SetGatherTool(m_toolItem);
                }
                break;
            }
            case ContextualActionTypes::RepairKeyLock:
                if (auto* keyLock = object->GetComponent<RepairableKeyLock>())
                    m_repairKeyLockStep.SetRepairKeyLock(keyLock);
                else
                    errors.AddError(INVALID_REPAIR_KEY_LOCK_SOURCE, true);
                break;
            case ContextualActionTypes::Pickup:
                if (auto* pickup = object->GetComponent<PickupSource>()) {
                    m_pickupSource = pickup;
                    m_pickupStep.SetPickupSource(pickup);
                } else
                    errors.AddError(INVALID_PICKUP_ACTION, true);
                break;
            case ContextualActionTypes::Bench: {
                const auto* target = object->GetComponent<BuildingBenchContextualTarget>();
                if (target == nullptr) {
                    errors.AddError(INVALID_BENCH_SOURCE, true);
                    break;
                }
                // The info supplies the name key; the bench itself and its crafting id come from
                // the city's record below.
                const BuildingBenchContextualTarget::BenchInfo info = target->GetBenchInfo();
                // A bench of an earlier use must not open for a building
                // without bench data: the step starts with none.
                m_benchStep.SetBench(nullptr, info.m_nameKey, "");
                const BuildingSO* buildingSO = target->GetBuildingSO();
                const ItemIds buildingId = buildingSO != nullptr ? buildingSO->Id() : ItemIds::None;
                // The city the survivor stands in is its player's; a survivor
                // without a player record uses the main local player's.
                SurvivorPlayer* player = m_survivor ? m_survivor->Player() : nullptr;
                if (player == nullptr)
                    player = SurvivorPlayer::MainLocalPlayer();
                CityItemData* benchData = nullptr;
                if (player != nullptr &&
                    player->CityData().GetBenchDataOfBuilding(buildingId, benchData) &&
                    benchData != nullptr) {
                    const ItemDatabase* database = ItemDatabase::Instance();
                    // The definition is looked up by the item id in the city's record, not taken
                    // from buildingSO, so the step opens the bench of the building the record
                    // names.
                    const auto* building = database != nullptr
                                               ? database->GetItem<BuildingSO>(benchData->m_itemId)
                                               : nullptr;
                    if (building == nullptr)
                        errors.AddError(NO_BUILDING_FOUND, true);
                    else
                        m_benchStep.SetBench(building->Bench(), info.m_nameKey,
                                             benchData->CraftingId());
                } else {
                    // Missing bench data is logged but adds no error, so the sequence can still be
                    // played with the empty bench set above.
                    platform::Debug::LogError("[ERROR] Bench data not found in " +
                                              game::ToString(buildingId));
                }
                break;
            }
            // Neither type needs a component here: a dummy has no step, and the bed step gets its
            // survivor when it is started.
            case ContextualActionTypes::Dummy:
            case ContextualActionTypes::Sleep:
                break;
            case ContextualActionTypes::ShortcutGate:
                m_pushButtonStep.SetInteractiveEntity(m_interactiveEntity.Get());
                break;
            // A type without a case is refused here. A new type needs a case in this switch and
            // another in StartContextualActionSequence.
            default:
                errors.AddError(
                    -1, platform::Format("Unrecognized contextual action of type: {0} you have to "
                                         "modify {1} and add a new if/else case",
                                         game::ToString(param->ContextualActionType),
                                         "ContextualActionSequence"));
                break;
        }
    }

    // A null source covers two failures, an unknown entity and an entity without a source of the
    // requested type; the individual errors tell them apart.
    if (errors.HasErrors()) {
        if (source == nullptr)
            errors.SetupContext("Entity with id " + param->LocalId + " can't be found");
        else
            errors.SetupContext(
                platform::Format("There are errors when using the Contextual Action Source {0}",
                                 source->ToString()));
    }
    return errors;
}

void ContextualActionSequence::Play(int sequencePlayId,
                                    std::shared_ptr<ContextualActionSequenceParam> sequenceParam,
                                    SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    m_ending = false;
    m_framesPressingInput = 0;
    // The flag keeps Lock and Unlock paired: a second Play before End doesn't lock again, and End
    // unlocks only what was locked here. The damage subscription below follows the same pattern.
    if (m_movementController && !m_aimLocked) {
        m_movementController->LockAiming(LockAction::Lock);
        m_aimLocked = true;
    }
    if (m_contextualActionUser)
        m_contextualActionUser->Toggle(false);
    if (m_basicDamageTarget && !m_damageSubscribed)
        m_damageSubscribed = m_basicDamageTarget->DamageApplied.Subscribe(
            this, &ContextualActionSequence::BasicDamageTargetOnDamageApplied);
    if (InteractiveEntity* interactive = m_interactiveEntity.Get(); interactive && IsDriving()) {
        // The callback is added before the claim, so an answer that arrives during
        // SetClientInteraction is heard. The trailing term keeps the flag set when an earlier
        // subscription exists and this call returns false.
        m_resultsSubscribed = interactive->AddInteractionResultCallback(
                                  this, &ContextualActionSequence::OnInteractiveEntityResult) ||
                              m_resultsSubscribed;
        interactive->SetClientInteraction(InteractionStates::Interacting,
                                          Owner()->GetComponent<ServerEntity>());
        // The claim may have been refused at once, ending the play.
        if (RunningMode() == SequenceRunningModes::None)
            return;
    }
    ContextualActionSource* source = m_contextualActionSource.Get();
    if (source == nullptr) {
        // The locks and subscriptions are already taken at this point, so a missing source must
        // leave through End rather than just return.
        End(SequenceEndModes::Error);
        return;
    }
    // InteractionFinished in End is the counterpart of this call.
    source->InteractionStarted(m_contextualActionUser.Get());
    if (!source->MovePlayerToInteractionDistance()) {
        StartContextualActionSequence();
        return;
    }
    const InteractPlacement placement =
        GetInteractPositionAndRotation(*source, *Owner()->transform());
    if (!placement.HasToMove && !placement.HasToRotate) {
        StartContextualActionSequence();
        return;
    }
    // A copy that doesn't drive starts no step here, even though it isn't in place yet.
    if (IsDriving())
        StartWalkTo(placement);
}

void ContextualActionSequence::StartWalkTo(const InteractPlacement& placement) {
    if (IsTutorialSource()) {
        if (PlayerUI* ui = PlayerUI::Instance())
            ui->ToggleMovementJoystick(false);
    }
    m_goToStep.SetupBeforeStart(placement.HasToMove, placement.HasToRotate, placement.Position,
                                placement.Direction);
    StartStep(GO_TO_STEP, true, SequenceEndModes::Overriden);
}

// Works out the shortest approach on the ground plane. With the source 3 m away and a reach of 1
// m, the target position lies 2 m along the line to it, so the walk ends exactly at reach. Within
// reach the position stays the player's own and only a turn may be needed.
ContextualActionSequence::InteractPlacement
ContextualActionSequence::GetInteractPositionAndRotation(const ContextualActionSource& source,
                                                         const platform::Transform& player) {
    InteractPlacement result;
    const platform::Transform* origin = source.Origin();
    const Vector3 o = origin != nullptr ? origin->position() : source.transform()->position();
    const Vector3 p = player.position();
    const Vector3 d(o.x - p.x, 0.0f, o.z - p.z);
    const float length = d.magnitude();
    const float reach = source.InteractionDistance();
    result.Position = p;
    if (length > reach) {
        result.HasToMove = true;
        // The guard avoids dividing by a length close to zero.
        const Vector3 unit = length > 1e-5f ? d / length : Vector3::zero();
        result.Position = p + unit * (length - reach);
    }
    const Vector3 f = player.forward();
    const Vector3 flat(f.x, 0.0f, f.z);
    const double lengths = static_cast<double>(length) * flat.magnitude();
    float angle = 0.0f;
    // If the player stands on the origin, or the forward vector has no horizontal part, there is
    // no angle to measure; it stays 0 and asks for no turn by itself.
    if (lengths >= 1e-15) {
        // Rounding can push the quotient just past 1 or -1, where acos would return NaN. For a
        // forward of (0, 0, 1) and a source at (2, 0, 0) from the player, the cosine is 0 and the
        // angle 90 degrees.
        const double cosine = std::clamp(Vector3::Dot(d, flat) / lengths, -1.0, 1.0);
        angle = static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
    }
    result.HasToRotate = angle >= MIN_ANGLE_TO_ROTATE;
    // The direction keeps its full length; it isn't normalised.
    result.Direction = d;
    return result;
}

void ContextualActionSequence::StartContextualActionSequence() {
    const auto params = Params();
    ContextualActionSource* source = m_contextualActionSource.Get();
    if (!params || source == nullptr)
        return;
    // CanBePlayed picked the source by the requested type, so this switch takes the same case as
    // the one that prepared the step.
    switch (source->Type()) {
        case ContextualActionTypes::Loot:
            StartStep(LOOTING_STEP, true, SequenceEndModes::Overriden);
            break;
        case ContextualActionTypes::Gather:
            // Any other gather type starts nothing: the play lasts until it is
            // cancelled.
            if (const GatherSourceWithHealth* gather = m_gatherSourceWithHealth.Get()) {
                if (gather->GatherType() == GatherTypes::WithHands)
                    StartStep(GATHER_ANIM_STEP, true, SequenceEndModes::Overriden);
                else if (gather->GatherType() == GatherTypes::WithTool)
                    StartStep(GATHER_WITH_TOOL_STEP, true, SequenceEndModes::Overriden);
            }
            break;
        case ContextualActionTypes::Pickup:
            StartStep(PICKUP_STEP, true, SequenceEndModes::Overriden);
            break;
        case ContextualActionTypes::RepairKeyLock:
            StartStep(REPAIR_KEY_LOCK_STEP, false, SequenceEndModes::None);
            break;
        case ContextualActionTypes::Bench:
            StartStep(BENCH_STEP, false, SequenceEndModes::None);
            break;
        case ContextualActionTypes::SneakAttack:
            StartStep(SNEAK_ATTACK_STEP, false, SequenceEndModes::None);
            break;
        case ContextualActionTypes::Sleep:
            m_bedStep.SetSurvivor(m_survivor.Get());
            StartStep(BED_STEP, false, SequenceEndModes::None);
            break;
        case ContextualActionTypes::ShortcutGate:
            StartStep(PUSH_BUTTON_STEP, false, SequenceEndModes::None);
            break;
        case ContextualActionTypes::Dummy:
            // The trigger fires on the driving side alone, while the flag below is set on every
            // copy so that each one times out in Update.
            if (IsDriving()) {
                if (auto* dummy = source->GetComponent<DummyContextualTarget>())
                    dummy->ContextualActionTrigger();
            }
            m_isDummyContextualAction = true;
            break;
        default:
            platform::Debug::LogError(platform::Format(
                "[ERROR] Unrecognized contextual action type: {0} in {1} add a new if/else case",
                game::ToString(source->Type()), "StartContextualActionSequence"));
            break;
    }
}

void ContextualActionSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // This is read before the base call, which may change the current step. A late report from a
    // step that has already been replaced is thus ignored below.
    const bool current = step != nullptr && step == CurrentStep();
    StepSequence::StepEnded(step, endMode);
    // While End is running, the base class may end the current step and so arrive here; m_ending
    // keeps that from being handled as a new result.
    if (!current || m_ending || RunningMode() == SequenceRunningModes::None)
        return;
    if (endMode == SequenceEndModes::Cancel || endMode == SequenceEndModes::Error) {
        End(endMode);
        return;
    }
    if (step == &m_goToStep) {
        // A walk replaced by another step (or by a peer's sync) hands over to
        // that step; starting the type's step again would replace it anew.
        if (endMode != SequenceEndModes::Overriden && endMode != SequenceEndModes::OnlineSync)
            StartContextualActionSequence();
        return;
    }
    // Of the remaining modes only success finishes the play. A step that was overridden or
    // replaced by a sync leaves it running for the step that follows.
    if (endMode == SequenceEndModes::Success) {
        // The sample is taken before End, while the source is still held and the user hasn't been
        // toggled back on.
        if (m_contextualActionUser)
            m_contextualActionUser->SampleNow();
        End(SequenceEndModes::Success);
    }
}

void ContextualActionSequence::Update() {
    StepSequence::Update();
    // The base update may have ended the play, in which case nothing below applies any more.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (m_movementController) {
        if (platform::Rigidbody* body = m_movementController->MyRigidbody()) {
            const Vector3 velocity = body->velocity();
            // Sideways motion is removed on each update while falling goes on: a velocity of (2,
            // -3, 1) becomes (0, -3, 0).
            body->SetVelocity(Vector3(0.0f, velocity.y, 0.0f));
        }
    }
    // The timer is advanced only for a dummy interaction, which has no step whose end could finish
    // the play.
    if (m_isDummyContextualAction &&
        m_endTimerForDummyContextualActions.Update(platform::Time::deltaTime())) {
        End(SequenceEndModes::Success);
        return;
    }
    // While the bed step runs, movement input isn't counted, so it can't cancel the play from
    // here.
    if (CurrentStep() == &m_bedStep && m_bedStep.IsRunning())
        return;
    const float axis =
        m_inputController ? m_inputController->MovementAxisInput().sqrMagnitude() : 0.0f;
    // Only consecutive frames count; one frame at or below the threshold starts again from 0. An
    // owner without an input controller reads 0 and isn't cancelled this way.
    m_framesPressingInput = axis > MOV_AXIS_SQR_THRESHOLD ? m_framesPressingInput + 1 : 0;
    // The comparison is strict, so the cancel comes one frame after the limit is reached: a limit
    // of 5 would cancel on the sixth frame in a row.
    if (m_framesPressingInput > FRAMES_PRESSING_INPUT && !IsTutorialSource())
        End(SequenceEndModes::Cancel);
}

void ContextualActionSequence::BasicDamageTargetOnDamageApplied(BasicDamageTarget& /*target*/,
                                                                const Damage& damage, bool isDead) {
    // A killing hit isn't handled as a cancel here.
    if (RunningMode() == SequenceRunningModes::None || !IsDriving() || isDead)
        return;
    const DamageTypes type = damage.DamageType();
    // These three damage types let the interaction go on; any other type cancels it.
    if (type == DamageTypes::Fire || type == DamageTypes::Poison || type == DamageTypes::Vital)
        return;
    End(SequenceEndModes::Cancel);
}

void ContextualActionSequence::OnInteractiveEntityResult(
    InteractiveEntity::InteractionResult result, int /*clientUser*/, int /*serverUser*/) {
    using Result = InteractiveEntity::InteractionResult;
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // These answers mean that another player has the entity or that the interaction is already
    // past, so this play can't be completed. Other results are ignored.
    if (result == Result::RemotePlayerCompletedInteraction ||
        result == Result::RemotePlayerIsInteracting ||
        result == Result::InteractionOccurredInThePast)
        End(SequenceEndModes::Error);
}

void ContextualActionSequence::End(SequenceEndModes endMode) {
    // End runs once per play. The m_ending half stops re-entry, since the calls below reach steps,
    // the source and the entity, and those may report back to this sequence before it has
    // finished.
    if (RunningMode() == SequenceRunningModes::None || m_ending)
        return;
    m_ending = true;
    StepSequence::End(endMode);
    if (m_movementController && m_aimLocked)
        m_movementController->LockAiming(LockAction::Unlock);
    m_aimLocked = false;
    if (m_contextualActionUser)
        m_contextualActionUser->Toggle(true);
    if (m_basicDamageTarget && m_damageSubscribed)
        m_basicDamageTarget->DamageApplied.Unsubscribe(
            this, &ContextualActionSequence::BasicDamageTargetOnDamageApplied);
    m_damageSubscribed = false;
    // The source has to be told before ClearFound drops the reference to it.
    if (ContextualActionSource* source = m_contextualActionSource.Get())
        source->InteractionFinished(m_contextualActionUser.Get(),
                                    endMode == SequenceEndModes::Success);
    if (InteractiveEntity* interactive = m_interactiveEntity.Get(); interactive && IsDriving()) {
        // The callback is removed before the cancel is sent, so this sequence doesn't receive an
        // answer to its own cancel.
        if (m_resultsSubscribed)
            interactive->RemoveInteractionResultCallback(
                this, &ContextualActionSequence::OnInteractiveEntityResult);
        // After a success nothing is sent from here; only an interaction that was broken off
        // withdraws its claim.
        if (endMode != SequenceEndModes::Success)
            interactive->SetClientInteraction(InteractionStates::InteractionCanceled,
                                              Owner()->GetComponent<ServerEntity>());
    }
    m_resultsSubscribed = false;
    // This comes last because the steps above still need the references. Another Play therefore
    // needs a new CanBePlayed first.
    ClearFound();
    m_ending = false;
}

void ContextualActionSequence::ClearFound() {
    m_contextualActionSource.Reset();
    m_serverEntity.Reset();
    m_interactiveEntity.Reset();
    m_gatherSourceWithHealth.Reset();
    m_pickupSource.Reset();
    // The steps are given null as well, so they don't hold on to objects of the finished
    // interaction.
    m_repairKeyLockStep.SetRepairKeyLock(nullptr);
    m_pickupStep.SetPickupSource(nullptr);
    m_pushButtonStep.SetInteractiveEntity(nullptr);
    m_toolItem = nullptr;
    m_sneakAttackStep.SetSneakAttackTargetSource(nullptr);
    m_framesPressingInput = 0;
    m_isDummyContextualAction = false;
    m_endTimerForDummyContextualActions.Rewind(false);
}

void ContextualActionSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
    const ContextualActionSequenceParam empty;
    // Without parameters the empty values are written, so the stream has the same layout and the
    // reader stays aligned.
    const ContextualActionSequenceParam& p = params ? *params : empty;
    writer.Write(std::string_view(p.LocalId));
    // The widths here, 16 bits for the tool and 8 for the type, and the order of the fields must
    // match Deserialize exactly.
    writer.Write(static_cast<uint16_t>(p.ToolItemId));
    writer.Write(static_cast<uint8_t>(p.ContextualActionType));
    // Written whenever the index names a step with an exit phase, so the
    // reader, which decides by the index alone, always finds it.
    const int index = GetCurrentStepIndex();
    if (index >= 0 && index < GetStepsCount()) {
        SequenceStepBase* step = GetStepAtIndex(index);
        // A step that isn't running writes false rather than nothing.
        if (const auto* exit = dynamic_cast<const IStepWithExitAnimation*>(step))
            writer.Write(step->IsRunning() && exit->HasStartedToExit());
    }
}

// Although const, this also acts on the local step: an exit phase read from the stream is passed
// to it straight away, while the rest is returned for the caller to apply.
SequenceState ContextualActionSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    auto params = std::make_shared<ContextualActionSequenceParam>();
    params->LocalId = reader.ReadString();
    params->ToolItemId = static_cast<ItemIds>(reader.ReadUInt16());
    params->ContextualActionType = static_cast<ContextualActionTypes>(reader.ReadByte());
    // The cast accepts any byte, so a value that isn't a defined type fails the whole read here
    // instead of reaching the switches.
    if (reader.Ok() && !IsDefined(params->ContextualActionType))
        reader.Fail();
    if (reader.Ok() && state.StepIndex >= 0 && state.StepIndex < GetStepsCount()) {
        // The same index range and the same cast as in Serialize decide whether a flag follows, so
        // both sides must register the same kinds of steps.
        SequenceStepBase* step = GetStepAtIndex(state.StepIndex);
        if (auto* exit = dynamic_cast<IStepWithExitAnimation*>(step)) {
            // The flag is read even if the local step isn't running, because skipping it would
            // shift whatever is read next. It is applied only to a running step.
            const bool startToExit = reader.ReadBoolean();
            if (reader.Ok() && step->IsRunning())
                exit->StartExit(startToExit);
        }
    }
    // A failed read gives back a default state, so no half-filled parameters reach the caller.
    if (!reader.Ok())
        return SequenceState{};
    state.Params = std::move(params);
    return state;
}

BaseSequence::SequenceSyncReason ContextualActionSequence::HaveToSyncSequence(
    const SequenceParam* newParams, int newStepIndex) const {
    const SequenceSyncReason reason = StepSequence::HaveToSyncSequence(newParams, newStepIndex);
    // A peer that reports the walk or the sneak attack doesn't pull this copy into that step. A
    // copy that is looting stays there when the walk's index arrives, while a walking copy that
    // receives the looting index still syncs. Other reasons, such as different parameters, pass
    // through unchanged.
    if (reason == SequenceSyncReason::DifferentStepIndex &&
        (newStepIndex == GO_TO_STEP || newStepIndex == SNEAK_ATTACK_STEP))
        return SequenceSyncReason::NoNeedToSync;
    return reason;
}

}  // namespace game
