#include "player/InstantiatePlayerHelper.h"

#include <algorithm>
#include <utility>

#include "actors/stats/ActorAnchorModule.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/PlayerCustomizationLibrarySO.h"
#include "player/PlayerSurvivorVisualCreator.h"
#include "player/SkinnedMeshCombiner.h"
#include "player/SurvivorCloth.h"
#include "presentation/world/CustomLightProbeReader.h"

namespace game {

REGISTER_COMPONENT(InstantiatePlayerHelper);

const bool InstantiatePlayerHelper::s_runStateReset =
    platform::RunState::Register([] { s_playerIsReady = true; });

namespace {

const InventoryItemSO* SlotItem(const Inventory& inventory, int index) {
    const InventorySlot* slot = inventory.GetSlot(index);
    return slot != nullptr ? slot->InventoryItem() : nullptr;
}

int SlotColor(const Inventory& inventory, int index) {
    const InventorySlot* slot = inventory.GetSlot(index);
    return slot != nullptr && slot->InventoryItemData() != nullptr
               ? slot->InventoryItemData()->ColorIndex()
               : 0;
}

const InventoryItemSO* DefaultClothes(ItemIds id) {
    const ItemDatabase* database = ItemDatabase::Instance();
    return database != nullptr ? database->GetItem<ClothesSO>(id) : nullptr;
}

// Hair and beard are shown unless the head piece's cloth hides them.
void HeadVisibility(const platform::GameObject* head, bool& showHair, bool& showBeard) {
    const auto* cloth = head != nullptr ? head->GetComponent<SurvivorCloth>() : nullptr;
    showHair = cloth == nullptr || !cloth->HidesHair();
    showBeard = cloth == nullptr || !cloth->HidesBear();
}

}  // namespace

InstantiatePlayerHelper::InstantiatePlayerHelper() = default;

InstantiatePlayerHelper::~InstantiatePlayerHelper() {
    CancelLoads();
}

void InstantiatePlayerHelper::CreatePlayer(platform::GameObject* root,
                                           const InstantiatePlayerData& instantiateData,
                                           platform::GameObject* skeleton,
                                           platform::GameObject* visualParent, bool firstTime,
                                           Callback callback) {
    m_pendingCreatePlayerCount = 0;
    if (m_creatingPlayerRunning)
        StopBuild();
    if (m_pendingCreatePlayer) {
        // The waiting request keeps its arguments; this one is answered with it.
        m_callbacks.push_back(std::move(callback));
        return;
    }
    s_playerIsReady = false;
    m_componentRoot = root;
    m_instantiateData = instantiateData;
    m_firstTime = firstTime;
    m_callbacks.push_back(std::move(callback));
    m_survivorSkeleton = skeleton;
    m_visualParent = visualParent;
    if (m_instantiateData.m_equipmentInventory == nullptr) {
        if (m_emptyEquipment == nullptr)
            m_emptyEquipment = Inventory::EmptyEquipmentInventory();
        m_instantiateData.m_equipmentInventory = m_emptyEquipment.get();
    }
    m_equipmentHelper = root != nullptr ? root->GetComponent<EquipmentHelper>() : nullptr;
    m_pendingCreatePlayer = true;
}

platform::SkinnedMeshRenderer* InstantiatePlayerHelper::SkinnedMesh() const {
    return m_currentSkinnedMeshRenderer.Get();
}

void InstantiatePlayerHelper::RecreatePlayer() {
    CreatePlayer(m_componentRoot.Get(), m_instantiateData, m_survivorSkeleton.Get(),
                 m_visualParent.Get(), false, nullptr);
}

void InstantiatePlayerHelper::Update() {
    if (!m_pendingCreatePlayer)
        return;
    if (++m_pendingCreatePlayerCount < NUMBER_FRAMES_TO_PENDING)
        return;
    m_pendingCreatePlayerCount = 0;
    m_pendingCreatePlayer = false;
    m_buildCallbacks = std::move(m_callbacks);
    m_callbacks.clear();
    m_creatingPlayerRunning = true;
    m_combineCoroutine = StartCoroutine(CreatePlayerRoutine(m_instantiateData, m_firstTime));
    if (!m_combineCoroutine && m_creatingPlayerRunning) {
        m_creatingPlayerRunning = false;
        s_playerIsReady = true;
        Answer(false);
    }
}

void InstantiatePlayerHelper::StopBuild() {
    StopCoroutine(m_combineCoroutine);
    m_combineCoroutine = {};
    m_creatingPlayerRunning = false;
    CancelLoads();
    // The stopped build's requests are answered by the next one.
    m_callbacks.insert(m_callbacks.begin(), std::make_move_iterator(m_buildCallbacks.begin()),
                       std::make_move_iterator(m_buildCallbacks.end()));
    m_buildCallbacks.clear();
}

void InstantiatePlayerHelper::CancelLoads() {
    AssetLoader* loader = nullptr;
    for (Place* place : {&m_head, &m_chest, &m_legs, &m_feet, &m_hair, &m_beard, &m_backpack}) {
        if (!place->loading)
            continue;
        if (loader == nullptr)
            loader = AssetLoader::Instance();
        if (loader != nullptr)
            loader->CancelLoadAsset(place->requestId);
        place->loading = false;
        place->requestId = -1;
    }
}

void InstantiatePlayerHelper::Answer(bool success) {
    std::vector<Callback> callbacks = std::move(m_buildCallbacks);
    m_buildCallbacks.clear();
    for (Callback& callback : callbacks) {
        if (callback)
            callback(success);
    }
}

void InstantiatePlayerHelper::RequestPart(Place& place, const InventoryItemSO* item,
                                          std::string errorLine) {
    place.failed = false;
    if (item != nullptr && place.part && place.item == item)
        return;
    place.part = nullptr;
    place.item = nullptr;
    AssetLoader* loader = item != nullptr ? AssetLoader::Instance() : nullptr;
    if (loader == nullptr) {
        platform::Debug::LogError(errorLine);
        place.failed = true;
        return;
    }
    place.loading = true;
    Place InstantiatePlayerHelper::*member = nullptr;
    if (&place == &m_head)
        member = &InstantiatePlayerHelper::m_head;
    else if (&place == &m_chest)
        member = &InstantiatePlayerHelper::m_chest;
    else if (&place == &m_legs)
        member = &InstantiatePlayerHelper::m_legs;
    else if (&place == &m_feet)
        member = &InstantiatePlayerHelper::m_feet;
    else if (&place == &m_hair)
        member = &InstantiatePlayerHelper::m_hair;
    else if (&place == &m_beard)
        member = &InstantiatePlayerHelper::m_beard;
    else
        member = &InstantiatePlayerHelper::m_backpack;
    platform::Ref<InstantiatePlayerHelper> self = this;
    const int id = loader->LoadSceneObject(
        &item->ItemTemplate(),
        [self, member, item, errorLine](platform::GameObject* loaded) {
            InstantiatePlayerHelper* helper = self.Get();
            if (helper == nullptr)
                return;
            Place& target = helper->*member;
            target.loading = false;
            target.requestId = -1;
            if (loaded == nullptr) {
                platform::Debug::LogError(errorLine);
                target.failed = true;
                return;
            }
            target.part = loaded;
            target.item = item;
        },
        false);
    if (id >= 0) {
        if (place.loading)
            place.requestId = id;
    } else if (place.loading) {
        platform::Debug::LogError(errorLine);
        place.loading = false;
        place.failed = true;
    }
}

platform::Routine InstantiatePlayerHelper::CreatePlayerRoutine(InstantiatePlayerData data,
                                                               bool firstTime) {
    m_creatingPlayerRunning = true;
    bool showHair = true;
    bool showBeard = true;
    bool buildHelmet = false;
    bool buildBackpack = false;
    const Inventory& equipment = *data.m_equipmentInventory;
    bool failed = false;

    int headIndex = -1;
    if (NeedToBeLoaded(InventorySlotType::Head, equipment, headIndex)) {
        RequestPart(m_head, SlotItem(equipment, headIndex),
                    "[ERROR] Create Player : Error in load Inventory Head");
        while (m_head.loading)
            co_await platform::NextFrame();
        failed = m_head.failed;
        HeadVisibility(m_head.part.Get(), showHair, showBeard);
        buildHelmet = true;
    }

    struct Clothing {
        Place* place;
        InventorySlotType slot;
        ItemIds defaultItem;
        const char* inventoryLine;
        const char* defaultLine;
        int index = -1;
    };
    Clothing clothing[] = {
        {&m_chest, InventorySlotType::Chest, m_defaultChest,
         "[ERROR] Create Player : Error in load Inventory Chest",
         "[ERROR] Create Player : Error in load Default Chest"},
        {&m_legs, InventorySlotType::Legs, m_defaultLegs,
         "[ERROR] Create Player : Error in load Inventory Legs",
         "[ERROR] Create Player : Error in load Default Legs"},
        {&m_feet, InventorySlotType::Feet, m_defaultFeet,
         "[ERROR] Create Player : Error in load Inventory Feets",
         "[ERROR] Create Player : Error in load Default Feets"},
    };
    for (Clothing& piece : clothing) {
        if (failed)
            break;
        if (NeedToBeLoaded(piece.slot, equipment, piece.index))
            RequestPart(*piece.place, SlotItem(equipment, piece.index), piece.inventoryLine);
        else
            RequestPart(*piece.place, DefaultClothes(piece.defaultItem), piece.defaultLine);
        while (piece.place->loading)
            co_await platform::NextFrame();
        failed = piece.place->failed;
    }

    const PlayerCustomizationLibrarySO* library = m_playerCustomizationLibrary;
    const ClothesSO* beardItem = nullptr;
    if (!failed) {
        // The male hairs serve every survivor.
        RequestPart(m_hair, library != nullptr ? library->GetHair(data.m_hairIndex, true) : nullptr,
                    "[ERROR] Create Player : Error in load Default Hair");
        while (m_hair.loading)
            co_await platform::NextFrame();
        failed = m_hair.failed;
    }
    if (!failed) {
        beardItem = library != nullptr ? library->GetBeard(data.m_beardIndex) : nullptr;
        RequestPart(m_beard, beardItem, "[ERROR] Create Player : Error in load Default Beard");
        while (m_beard.loading)
            co_await platform::NextFrame();
        failed = m_beard.failed;
    }

    int bagIndex = -1;
    if (!failed && NeedToBeLoaded(InventorySlotType::Bag, equipment, bagIndex)) {
        RequestPart(m_backpack, SlotItem(equipment, bagIndex),
                    "[ERROR] Create Player : Error in load Inventory Backpack");
        while (m_backpack.loading)
            co_await platform::NextFrame();
        // A backpack that does not load leaves the survivor without one.
        buildBackpack = !m_backpack.failed && m_backpack.part;
    }

    if (failed) {
        // A part that cannot be loaded keeps the model as it is.
        m_creatingPlayerRunning = false;
        m_combineCoroutine = {};
        s_playerIsReady = true;
        Answer(false);
        co_return;
    }

    PlayerSurvivorVisualCreator::PlayerVisualCreatorInfo info;
    info.creatorID = "Player";
    info.target = m_visualParent.Get();
    info.referenceSkeleton = m_survivorSkeleton.Get();
    info.playerGameObject = gameObject();
    info.body =
        CreateVisualBodyPart(m_chest.part.Get(), SlotColor(equipment, clothing[0].index), data);
    info.legs =
        CreateVisualBodyPart(m_legs.part.Get(), SlotColor(equipment, clothing[1].index), data);
    info.shoes =
        CreateVisualBodyPart(m_feet.part.Get(), SlotColor(equipment, clothing[2].index), data);
    if (buildHelmet)
        info.helmet =
            CreateVisualBodyPart(m_head.part.Get(), SlotColor(equipment, headIndex), data);
    if (showBeard && beardItem != nullptr && beardItem->Id() != ItemIds::NoBeard)
        info.beard = CreateVisualBodyPart(m_beard.part.Get(), data.m_hairColorIndex, data);
    if (showHair)
        info.hair = CreateVisualBodyPart(m_hair.part.Get(), data.m_hairColorIndex, data);
    if (buildBackpack)
        info.backpack =
            CreateVisualBodyPart(m_backpack.part.Get(), SlotColor(equipment, bagIndex), data);

    platform::GameObject* root = m_componentRoot.Get();
    HumanAnimatorHelper* animatorHelper =
        root != nullptr ? root->GetComponent<HumanAnimatorHelper>() : nullptr;
    platform::Animator* animator =
        animatorHelper != nullptr ? animatorHelper->GetAnimator() : nullptr;
    if (animator != nullptr)
        SaveAnimatorState(*animator);
    if (animatorHelper != nullptr)
        animatorHelper->ToggleAnimator(false);
    if (ActorAnchorModule* anchors =
            root != nullptr ? root->GetComponent<ActorAnchorModule>() : nullptr)
        anchors->RestartBonesPositionAndRotations();
    if (platform::GameObject* visualParent = m_visualParent.Get()) {
        if (SkinnedMeshCombiner* combiner = visualParent->GetComponent<SkinnedMeshCombiner>())
            combiner->Restart();
    }
    ToggleItems(false);

    platform::SkinnedMeshRenderer* previous = m_currentSkinnedMeshRenderer.Get();
    const int layer = previous != nullptr
                          ? previous->gameObject()->layer()
                          : (root != nullptr ? root->layer() : gameObject()->layer());
    platform::SkinnedMeshRenderer* renderer = nullptr;
    bool success = false;
    if (PlayerSurvivorVisualCreator* creator = PlayerSurvivorVisualCreator::Instance()) {
        creator->ToggleLowResolutionTextures(m_lowResolutionMode);
        success = creator->CreateVisualPlayer(&info, layer, renderer);
        if (renderer != nullptr)
            renderer->gameObject()->SetLayer(layer);
    }
    if (success) {
        if (previous != nullptr && previous != renderer &&
            !previous->gameObject()->IsPendingDestroy())
            platform::Object::Destroy(previous->gameObject());
        m_currentSkinnedMeshRenderer = renderer;
        m_hasMesh = true;
    }

    ToggleItems(true);
    if (animatorHelper != nullptr)
        animatorHelper->ToggleAnimator(true);
    if (animator != nullptr) {
        animator->Rebind();
        if (!firstTime)
            RestoreAnimatorState(*animator);
    }
    if (success && root != nullptr) {
        if (CustomLightProbeReader* reader = root->GetComponent<CustomLightProbeReader>())
            reader->Initialize(m_currentSkinnedMeshRenderer.Get());
        else
            platform::Debug::LogWarning(
                "[WARNING] You should have a CustomLightProbeReader in the gameObject " +
                root->name());
    }

    m_creatingPlayerRunning = false;
    m_combineCoroutine = {};
    s_playerIsReady = true;
    Answer(success);
    OnSkinnedMeshCreated.Invoke();
}

BodyPartCombinationParametersPtr InstantiatePlayerHelper::CreateVisualBodyPart(
    platform::GameObject* partBody, int colorIndex,
    const InstantiatePlayerData& instantiatePlayerData) const {
    auto parameters = std::make_shared<BodyPartCombinationParameters>();
    parameters->Part = partBody;
    const auto* definition =
        partBody != nullptr ? partBody->GetComponent<BodyPartVisualDefinition>() : nullptr;
    if (definition == nullptr)
        return parameters;
    parameters->IsDefault = definition->IsDefaultBodyPart();
    parameters->Mask = definition->TextureMask();
    BodyPartColor color;
    definition->GetBodyColor(colorIndex, color);
    parameters->PartColor.CopyFrom(color);
    if (m_playerCustomizationLibrary != nullptr) {
        HLSColorConfigPtr skin;
        m_playerCustomizationLibrary->GetSkinColor(instantiatePlayerData.m_skinColorIndex, skin);
        parameters->PartColor.SetSkinTint(std::move(skin));
    }
    return parameters;
}

void InstantiatePlayerHelper::SaveAnimatorState(platform::Animator& animator) {
    const int layers = animator.layerCount();
    m_animatorLayersWeight.assign(static_cast<size_t>(layers), 0.0f);
    m_animatorStateInfos.assign(static_cast<size_t>(layers), {});
    for (int i = 0; i < layers; ++i) {
        m_animatorLayersWeight[static_cast<size_t>(i)] = animator.GetLayerWeight(i);
        m_animatorStateInfos[static_cast<size_t>(i)] = animator.GetCurrentAnimatorStateInfo(i);
    }
    const platform::AnimatorController* controller = animator.runtimeAnimatorController();
    m_animatorParams.clear();
    if (controller == nullptr)
        return;
    using Type = platform::AnimatorControllerParameterType;
    for (const platform::AnimatorControllerParameter& parameter : controller->parameters()) {
        AnimatorParamsState state;
        switch (parameter.type) {
            case Type::Float:
                state.ValueFloat = animator.GetFloat(parameter.name);
                break;
            case Type::Int:
                state.ValueInt = animator.GetInteger(parameter.name);
                break;
            case Type::Bool:
                state.ValueBool = animator.GetBool(parameter.name);
                break;
            case Type::Trigger:
                break;
        }
        m_animatorParams.push_back(state);
    }
}

void InstantiatePlayerHelper::RestoreAnimatorState(platform::Animator& animator) {
    const platform::AnimatorController* controller = animator.runtimeAnimatorController();
    const int layers =
        std::min(animator.layerCount(), static_cast<int>(m_animatorLayersWeight.size()));
    for (int i = 0; i < layers; ++i) {
        animator.SetLayerWeight(i, m_animatorLayersWeight[static_cast<size_t>(i)]);
        const std::string name =
            controller != nullptr && i < static_cast<int>(controller->layers().size())
                ? controller->layers()[static_cast<size_t>(i)].name
                : std::string();
        if (!LayerIsSync(name)) {
            const platform::AnimatorStateInfo& state = m_animatorStateInfos[static_cast<size_t>(i)];
            animator.Play(state.shortNameHash, i, state.normalizedTime);
        }
    }
    if (controller == nullptr)
        return;
    using Type = platform::AnimatorControllerParameterType;
    const auto& parameters = controller->parameters();
    const size_t count = std::min(parameters.size(), m_animatorParams.size());
    for (size_t i = 0; i < count; ++i) {
        const AnimatorParamsState& state = m_animatorParams[i];
        const std::string& name = parameters[i].name;
        switch (parameters[i].type) {
            case Type::Float:
                animator.SetFloat(name, state.ValueFloat);
                break;
            case Type::Int:
                animator.SetInteger(name, state.ValueInt);
                break;
            case Type::Bool:
                animator.SetBool(name, state.ValueBool);
                break;
            case Type::Trigger:
                animator.ResetTrigger(name);
                break;
        }
    }
}

bool InstantiatePlayerHelper::LayerIsSync(std::string_view layerName) const {
    std::string compact;
    for (char c : layerName) {
        if (c != ' ')
            compact.push_back(c);
    }
    for (PlayerAnimationLayers layer : m_animatorSyncronizedLayers) {
        for (const auto& [name, value] : kPlayerAnimationLayersNames) {
            if (value == layer && name == compact)
                return true;
        }
    }
    return false;
}

void InstantiatePlayerHelper::ToggleItems(bool toggle) {
    if (!m_equipmentHelper) {
        platform::GameObject* root = m_componentRoot.Get();
        m_equipmentHelper = root != nullptr ? root->GetComponent<EquipmentHelper>() : nullptr;
    }
    if (EquipmentHelper* helper = m_equipmentHelper.Get())
        helper->ToggleAllEquippedItems(toggle);
}

bool InstantiatePlayerHelper::NeedToBeLoaded(InventorySlotType type, const Inventory& inventory,
                                             int& index) {
    if (!inventory.GetSlot(type, index))
        return false;
    const InventorySlot* slot = inventory.GetSlot(index);
    return slot != nullptr && !slot->IsEmpty();
}

void InstantiatePlayerHelper::Deserialize(platform::JsonReader& reader) {
    const auto item = [&reader](std::string_view key, ItemIds& out) {
        std::string name;
        if (!reader.Optional(key, name) || name.empty())
            return;
        if (std::optional<ItemIds> id = ParseItemIds(name))
            out = *id;
        else
            reader.Error(key, "an item id name");
    };
    item("m_defaultChest", m_defaultChest);
    item("m_defaultLegs", m_defaultLegs);
    item("m_defaultFeet", m_defaultFeet);
    std::vector<std::string> layers;
    if (reader.Optional("m_animatorSyncronizedLayers", layers)) {
        for (const std::string& name : layers) {
            bool known = false;
            for (const auto& [layerName, value] : kPlayerAnimationLayersNames) {
                if (layerName == name) {
                    m_animatorSyncronizedLayers.push_back(value);
                    known = true;
                }
            }
            if (!known)
                reader.Error("m_animatorSyncronizedLayers", "an animator layer name");
        }
    }
    reader.Optional("m_lowResolutionMode", m_lowResolutionMode);
    std::string library;
    if (reader.Optional("m_playerCustomizationLibrary", library) && !library.empty()) {
        m_playerCustomizationLibrary =
            platform::AssetDatabase::Load<PlayerCustomizationLibrarySO>(library, &reader.Errors());
        if (m_playerCustomizationLibrary == nullptr)
            reader.Error("m_playerCustomizationLibrary", "a customization library key");
    }
}

}  // namespace game
