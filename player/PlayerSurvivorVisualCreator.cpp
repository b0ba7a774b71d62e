/*
 * Runs one character build from start to end. CreateVisualPlayer instantiates the parts under the
 * target, records each part's material in its parameters, lets SetupBackpack place the back weapon
 * anchor and the straps, and then has the target's SkinnedMeshCombiner merge the meshes. The
 * merged renderer's material finally goes to the MainCharacterTextureCombine on this creator's own
 * object. The order matters, because the merge can replace the parts' materials and destroys the
 * parts. Between builds the creator keeps the low-resolution switch and the last straps instance.
 */
#include "player/PlayerSurvivorVisualCreator.h"

#include "actors/stats/ActorAnchorModule.h"
#include "core/pools/Prefabs.h"
#include "platform/animation/SpringBone.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/MainCharacterTextureCombine.h"
#include "player/SkinnedMeshCombiner.h"
#include "player/SurvivorCloth.h"
#include "presentation/QualityController.h"

namespace game {

REGISTER_COMPONENT(PlayerSurvivorVisualCreator);

namespace {

// The back weapon anchor placed like `place` (world position, local
// rotation) or, without one, back at its rest pose; its spring chain is set
// up again from there. Switched off while it moves.
void PlaceBackAnchor(platform::Transform& anchor, const platform::Transform* place,
                     ActorAnchorModule& anchors) {
    platform::GameObject* anchorObject = anchor.gameObject();
    anchorObject->SetActive(false);
    if (place != nullptr) {
        anchor.SetPosition(place->position());
        anchor.SetLocalRotation(place->localRotation());
    } else {
        anchors.RestartBonePositionAndRotation(&anchor);
    }
    if (platform::SpringBone* spring = anchorObject->GetComponent<platform::SpringBone>()) {
        spring->ResetPose();
        spring->SetUp();
    }
    anchorObject->SetActive(true);
}

}  // namespace

PlayerSurvivorVisualCreator* PlayerSurvivorVisualCreator::Instance() {
    PlayerSurvivorVisualCreator* instance = s_instance.Get();
    if (instance == nullptr)
        platform::Debug::Log("Player Survivor Visual Creator not Initialized");
    return instance;
}

// The first creator to wake is the registered one; a second that wakes while it lives does not
// replace it.
void PlayerSurvivorVisualCreator::Awake() {
    if (!s_instance)
        s_instance = this;
}

// Clears the registration only if it is this creator's own, so destroying an unregistered
// duplicate leaves the registered one reachable.
void PlayerSurvivorVisualCreator::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance = nullptr;
}

int PlayerSurvivorVisualCreator::TextureResolution() const {
    // The switch wins over the quality level: at Ultra with it on, the side is 256, not 1536.
    if (m_lowResolutionMode)
        return TEXTURE_SIZE_LOW;
    switch (QualityController::QualityLevel()) {
        case QualityEnum::VeryLow:
        case QualityEnum::Low:
            return TEXTURE_SIZE_LOW;
        case QualityEnum::Medium:
            return TEXTURE_SIZE_MEDIUM;
        case QualityEnum::High:
            return TEXTURE_SIZE_HIGH;
        case QualityEnum::VeryHigh:
            return TEXTURE_SIZE_VERY_HIGH;
        case QualityEnum::Ultra:
            return TEXTURE_SIZE_ULTRA;
    }
    // Reached only for a level that no case lists; the smallest atlas is the fallback.
    return TEXTURE_SIZE_LOW;
}

platform::GameObject* PlayerSurvivorVisualCreator::InstantiateAndFix(
    const BodyPartCombinationParameters* parameters, platform::GameObject* target) {
    if (parameters == nullptr || parameters->Part == nullptr || target == nullptr)
        return nullptr;
    platform::GameObject* instance = Prefabs::Instantiate(parameters->Part, target->transform());
    if (instance == nullptr)
        return nullptr;
    // The merge is given no transform for a part, so each part has to sit exactly on the target
    // for its vertices to line up with the others.
    instance->transform()->SetLocalPosition(platform::Vector3::zero());
    instance->transform()->SetLocalRotation(platform::Quaternion::identity());
    return instance;
}

std::shared_ptr<platform::Material> PlayerSurvivorVisualCreator::GetMaterialFromBodyPart(
    platform::GameObject* target) {
    const auto* definition = target->GetComponent<BodyPartVisualDefinition>();
    if (definition == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Can't combine because there is no BodyPartVisualFound on " + target->name());
        return nullptr;
    }
    platform::SkinnedMeshRenderer* renderer = definition->SkinnedRenderer();
    if (renderer == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Can't combine because there is no skinnedmesh assigned on on " +
            target->name());
        return nullptr;
    }
    // Handed out as a shared pointer, so the material outlives the part, which the merge destroys.
    return renderer->sharedMaterialPtr();
}

// Works on the live part instances, so it has to run before the merge destroys them. Its errors
// are logged but not returned: a backpack without its component or anchors leaves the back anchor
// where it was, and the build goes on.
void PlayerSurvivorVisualCreator::SetupBackpack(const PlayerVisualCreatorInfo& playerCreationInfo,
                                                platform::GameObject* body,
                                                platform::GameObject* backpack, int currentLayer) {
    // Straps from the previous build were moved out of their backpack, so they did not go away
    // with it and are removed here, whether or not the new build has a backpack.
    if (platform::GameObject* straps = m_backpackStrapsInstance.Get())
        platform::Object::DestroyImmediate(straps);
    m_backpackStrapsInstance = nullptr;

    ActorAnchorModule* anchors =
        playerCreationInfo.playerGameObject != nullptr
            ? playerCreationInfo.playerGameObject->GetComponent<ActorAnchorModule>()
            : nullptr;
    // Both stay null when the player has no anchor module; the checks below rely on that.
    platform::Transform* backAnchor = nullptr;
    platform::Transform* backpackAnchor = nullptr;
    if (anchors != nullptr) {
        anchors->GetActorAnchor(ActorAnchorTypes::BackSecondaryWeapon, backAnchor);
        anchors->GetActorAnchor(ActorAnchorTypes::BackpackAnchor, backpackAnchor);
    }

    if (backpack != nullptr) {
        // Recorded ahead of the checks below, so a backpack that fails them still has its material
        // in the parameters for the texture step.
        if (playerCreationInfo.backpack != nullptr)
            playerCreationInfo.backpack->PartMaterial = GetMaterialFromBodyPart(backpack);
        const auto* survivorBackpack = backpack->GetComponent<SurvivorBackpack>();
        if (survivorBackpack == nullptr) {
            platform::Debug::LogError("[ERROR] The backpack " + backpack->name() +
                                      " need the component: SurvivorBackpack attached.");
            return;
        }
        if (backAnchor == nullptr || backpackAnchor == nullptr) {
            const std::string player = playerCreationInfo.playerGameObject != nullptr
                                           ? playerCreationInfo.playerGameObject->name()
                                           : std::string();
            platform::Debug::LogError(platform::Format(
                "[ERROR] We need anchors configured in player: {0} secondaryWeaponBackAnchor: {1} "
                "backpackAnchor: {2}",
                player, backAnchor != nullptr ? backAnchor->gameObject()->name() : "null",
                backpackAnchor != nullptr ? backpackAnchor->gameObject()->name() : "null"));
            return;
        }
        // `anchors` cannot be null here: a non-null back anchor can only have come from it.
        PlaceBackAnchor(*backAnchor, survivorBackpack->SecondaryWeaponAnchor(), *anchors);
        if (platform::GameObject* straps = survivorBackpack->BackpackStraps()) {
            // The straps are shown over the default body only; with any other body piece they are
            // switched off.
            const bool bareBody =
                playerCreationInfo.body != nullptr && playerCreationInfo.body->IsDefault;
            if (!bareBody) {
                straps->SetActive(false);
            } else {
                m_backpackStrapsInstance = straps;
                // Leaving the backpack's hierarchy keeps the straps alive when the merge destroys
                // the part. They hang beside the backpack anchor, under its parent, and take the
                // layer given for this build.
                straps->transform()->SetParent(backpackAnchor->parent(), true);
                straps->SetLayer(currentLayer);
            }
        }
        return;
    }

    if (backAnchor == nullptr || anchors == nullptr)
        return;
    // Without a backpack the chest piece decides where the weapon hangs; a body without
    // SurvivorChest sends the anchor back to its rest pose.
    const auto* chest = body != nullptr ? body->GetComponent<SurvivorChest>() : nullptr;
    PlaceBackAnchor(*backAnchor, chest != nullptr ? chest->SecondaryWeaponAnchor() : nullptr,
                    *anchors);
}

bool PlayerSurvivorVisualCreator::CreateVisualPlayer(
    const PlayerVisualCreatorInfo* playerCreationInfo, int currentLayer,
    platform::SkinnedMeshRenderer*& skinnedMeshRenderer) {
    // Cleared first, so a caller never reads a stale renderer after an early return.
    skinnedMeshRenderer = nullptr;
    if (playerCreationInfo == nullptr) {
        platform::Debug::LogError("[ERROR] Player creation info cannot be null");
        return false;
    }
    const PlayerVisualCreatorInfo& info = *playerCreationInfo;
    platform::GameObject* target = info.target;
    if (target == nullptr) {
        platform::Debug::LogError("[ERROR] Trying to create new player characer whithout target");
        return false;
    }
    // The combiner hangs the merged skin under the skeleton's parent, so the skeleton has to be
    // below the target before the merge. The new name counts too: part bones are matched to the
    // skeleton by object name, and the root is then found as "Hip".
    if (info.referenceSkeleton != nullptr) {
        info.referenceSkeleton->transform()->SetParent(target->transform(), true);
        info.referenceSkeleton->SetName("Hip");
    }

    // Each call gives null for a part that is not set, so a non-null instance below also proves
    // that its parameters exist.
    platform::GameObject* body = InstantiateAndFix(info.body.get(), target);
    platform::GameObject* legs = InstantiateAndFix(info.legs.get(), target);
    platform::GameObject* shoes = InstantiateAndFix(info.shoes.get(), target);
    platform::GameObject* helmet = InstantiateAndFix(info.helmet.get(), target);
    platform::GameObject* beard = InstantiateAndFix(info.beard.get(), target);
    platform::GameObject* hair = InstantiateAndFix(info.hair.get(), target);
    platform::GameObject* backpack = InstantiateAndFix(info.backpack.get(), target);

    // Parts made for a refused build go again at once, so the next build
    // does not merge them.
    const auto refuse = [&] {
        for (platform::GameObject* part : {body, legs, shoes, helmet, beard, hair, backpack}) {
            if (part != nullptr)
                platform::Object::DestroyImmediate(part);
        }
        return false;
    };
    if (body == nullptr || legs == nullptr || shoes == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] You need at least a body,legs and shoes to create a player character. "
            "Target {0}",
            target->name()));
        return refuse();
    }
    // Materials are read before the merge, which may put one common material on all the part
    // renderers; read later, they would no longer tell the parts apart.
    info.body->PartMaterial = GetMaterialFromBodyPart(body);
    info.legs->PartMaterial = GetMaterialFromBodyPart(legs);
    info.shoes->PartMaterial = GetMaterialFromBodyPart(shoes);
    if (info.body->PartMaterial == nullptr || info.legs->PartMaterial == nullptr ||
        info.shoes->PartMaterial == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] You need at least a body,legs and shoes materials to create a player "
            "character. Target {0}",
            target->name()));
        return refuse();
    }
    // Optional parts may lack a material: the error is logged and the build continues.
    if (helmet != nullptr)
        info.helmet->PartMaterial = GetMaterialFromBodyPart(helmet);
    if (beard != nullptr)
        info.beard->PartMaterial = GetMaterialFromBodyPart(beard);
    if (hair != nullptr)
        info.hair->PartMaterial = GetMaterialFromBodyPart(hair);

    SetupBackpack(info, body, backpack, currentLayer);

    // The combiner stays on the target between builds, because it remembers the renderer it made
    // last and takes that one out of the next merge.
    SkinnedMeshCombiner* combiner = target->GetComponent<SkinnedMeshCombiner>();
    if (combiner == nullptr)
        combiner = target->AddComponent<SkinnedMeshCombiner>();
    // Passing false asks for one common material instead of one per part. A missing reference
    // skeleton is not refused earlier; it ends here as a null renderer.
    skinnedMeshRenderer = combiner->Combine(
        info.referenceSkeleton != nullptr ? info.referenceSkeleton->transform() : nullptr, false);
    if (skinnedMeshRenderer == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Target {0} has been an error combinning the mesh", target->name()));
        return refuse();
    }

    // From here on the parts are already merged and marked for destruction, so a missing texture
    // combiner returns without `refuse` and the caller keeps the merged renderer.
    auto* textureCombine = gameObject()->GetComponent<MainCharacterTextureCombine>();
    if (textureCombine == nullptr) {
        platform::Debug::LogError("[ERROR] Cant find MainCharacterTextureCombiner in " +
                                  gameObject()->name());
        return false;
    }
    textureCombine->CombineMaterials(info, TextureResolution(), skinnedMeshRenderer->material());
    return true;
}

}  // namespace game
