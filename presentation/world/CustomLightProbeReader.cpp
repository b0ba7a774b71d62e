/*
 * Blends a renderer's probe lighting between the scene and a building and hands the result to the
 * shaders through a property block. Trigger callbacks choose the source. SetProbeSource and
 * FadeOutProbeSource set the fade flags and the renderer's anchor, steer the torch and pass the
 * same call to the child readers. Update then moves m_blendFac, mixes the two probes and lets
 * WriteBlock store them. One of the Initialize methods must find a renderer first; without one the
 * fade still advances but nothing is written.
 */
#include "presentation/world/CustomLightProbeReader.h"

#include <algorithm>

#include "needs/DoorController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/LightProbes.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "presentation/world/BuildingLightmappedPrefab.h"
#include "presentation/world/TorchLight.h"

namespace game {

REGISTER_COMPONENT(CustomLightProbeReader);

namespace {

// The id is looked up on first use and kept, so nothing runs during static initialization and
// later frames skip the lookup by name.
int SoftFactorId() {
    static const int id = platform::Shader::PropertyToID("_SoftFactor");
    return id;
}

// 1 outside, 10 fully inside.
float SoftFactor(float blend) {
    // Linear in the blend: 0 gives 1, 0.25 gives 3.25 and 1 gives 10.
    return blend * 9.0f + 1.0f;
}

}  // namespace

void CustomLightProbeReader::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_initializeOnStart", m_initializeOnStart);
    reader.Optional("m_torchLight", m_torchLightPath);
}

void CustomLightProbeReader::Awake() {
    // An empty path leaves m_torchLight untouched, so a torch already handed over through
    // SetTorchLight stays.
    if (m_torchLightPath.empty())
        return;
    platform::Transform* found = transform()->Find(m_torchLightPath);
    m_torchLight = found != nullptr ? found->GetComponent<TorchLight>() : nullptr;
    if (!m_torchLight)
        platform::Debug::LogError("[ERROR] CustomLightProbeReader " + gameObject()->name() +
                                  ": no torch light at '" + m_torchLightPath + "'");
}

void CustomLightProbeReader::Start() {
    if (m_initializeOnStart)
        Initialize();
}

platform::LightProbeUsage CustomLightProbeReader::UsageOf(
    const platform::Renderer* renderer) const {
    if (renderer == nullptr)
        return platform::LightProbeUsage::BlendProbes;
    const platform::LightProbeUsage usage = renderer->lightProbeUsage();
    return usage == platform::LightProbeUsage::CustomProvided
               ? platform::LightProbeUsage::BlendProbes
               : usage;
}

void CustomLightProbeReader::FindRenderer() {
    if (m_isChild) {
        m_renderer = GetComponent<platform::Renderer>();
        return;
    }
    for (platform::Renderer* renderer :
         gameObject()->GetComponentsInChildren<platform::Renderer>(true)) {
        // Only a reader on the renderer's own object claims it. A weapon with its own reader keeps
        // its renderer, while a plain mesh below goes to this one.
        const CustomLightProbeReader* owner = renderer->GetComponent<CustomLightProbeReader>();
        if (owner == nullptr || owner == this) {
            m_renderer = renderer;
            return;
        }
    }
    // Without a match the old reference is dropped, so Update and SetProbesEnabled return before
    // they touch a renderer.
    m_renderer.Reset();
}

void CustomLightProbeReader::Initialize() {
    FindRenderer();
    m_defaultUsage = UsageOf(m_renderer.Get());
    platform::Debug::Log("initialize");
}

void CustomLightProbeReader::Initialize(platform::Renderer* renderer) {
    m_renderer = renderer;
    m_defaultUsage = UsageOf(renderer);
    FindChildReaders();
}

void CustomLightProbeReader::SetIsChild(bool isChild) {
    m_isChild = isChild;
    if (isChild)
        m_childReaders.clear();
}

void CustomLightProbeReader::SetParent(CustomLightProbeReader* parent) {
    // The former parent has to drop this reader, or it would go on forwarding its source changes
    // here. A null parent ends the method after that and leaves a root that answers triggers
    // again.
    CustomLightProbeReader* former = m_parent.Get();
    if (former != nullptr && former != parent)
        std::erase_if(former->m_childReaders,
                      [this](const auto& child) { return child.Get() == this; });
    m_parent = parent;
    m_isChild = parent != nullptr;
    if (parent != nullptr) {
        if (parent->m_childReaders.empty())
            parent->m_childReaders.reserve(5);
        parent->m_childReaders.emplace_back(this);
    }
}

void CustomLightProbeReader::FindChildReaders() {
    // Only roots collect readers. The search covers all depths, so a reader below a weapon hangs
    // directly on the root and the hierarchy stays flat.
    if (m_isChild)
        return;
    const std::vector<CustomLightProbeReader*> found =
        gameObject()->GetComponentsInChildren<CustomLightProbeReader>(true);
    if (!found.empty()) {
        if (m_childReaders.empty())
            m_childReaders.reserve(found.size() + 3);
        for (CustomLightProbeReader* reader : found) {
            if (reader == this)
                continue;
            const bool listed =
                std::any_of(m_childReaders.begin(), m_childReaders.end(),
                            [reader](const auto& child) { return child.Get() == reader; });
            if (!listed)
                reader->SetParent(this);
        }
    }
    // Hands over the current source, so a reader attached while the root is already inside a
    // building starts fading in too. The loop runs over a copy, so changes to the list during the
    // calls cannot invalidate it.
    for (const auto& child : std::vector(m_childReaders)) {
        if (CustomLightProbeReader* reader = child.Get())
            reader->SetProbeSource(m_probeSource.Get());
    }
}

void CustomLightProbeReader::EnsurePropertyBlock() {
    if (!m_propertyBlock)
        m_propertyBlock.emplace();
}

void CustomLightProbeReader::AssignProbeSource(BuildingLightmappedPrefab* building) {
    if (building == nullptr)
        FadeOutProbeSource();
    else
        SetProbeSource(building);
}

void CustomLightProbeReader::SetProbeSource(BuildingLightmappedPrefab* building) {
    // The block must exist before m_probesActive turns true, because Update dereferences it
    // without a check.
    EnsurePropertyBlock();
    m_probeSource = building;
    m_probesActive = m_isFadingIn = building != nullptr;
    if (platform::Renderer* renderer = m_renderer.Get()) {
        renderer->SetLightProbeUsage(m_defaultUsage);
        renderer->SetProbeAnchor(building != nullptr ? building->ReflectionProbeOverride()
                                                     : nullptr);
    }
    // A new building cancels a running fade-out. m_blendFac is not reset, so the fade-in goes on
    // from the value reached.
    if (m_isFadingIn)
        m_isFadingOut = false;
    for (const auto& child : std::vector(m_childReaders)) {
        if (CustomLightProbeReader* reader = child.Get())
            reader->SetProbeSource(building);
    }
    // Clearing the source leaves the torch alone; FadeOutProbeSource is what returns it to None.
    if (TorchLight* torch = m_torchLight.Get(); torch != nullptr && building != nullptr)
        torch->SetOverrideState(building->ForceLightState());
}

void CustomLightProbeReader::FadeOutProbeSource() {
    // m_probeSource and m_probesActive stay set so that Update can keep reading the building while
    // the blend falls. The anchor and the torch change at once, without waiting for the fade.
    m_isFadingIn = false;
    m_isFadingOut = true;
    if (platform::Renderer* renderer = m_renderer.Get())
        renderer->SetProbeAnchor(nullptr);
    for (const auto& child : std::vector(m_childReaders)) {
        if (CustomLightProbeReader* reader = child.Get())
            reader->FadeOutProbeSource();
    }
    if (TorchLight* torch = m_torchLight.Get())
        torch->SetOverrideState(TorchLight::State::None);
}

void CustomLightProbeReader::WriteBlock(platform::Renderer& renderer) {
    m_propertyBlock->CopySHCoefficientArraysFrom(m_probeData);
    m_propertyBlock->CopyProbeOcclusionArrayFrom(m_occData);
    m_propertyBlock->SetFloat(SoftFactorId(), SoftFactor(m_blendFac));
    renderer.SetPropertyBlock(*m_propertyBlock);
}

void CustomLightProbeReader::Update() {
    if (!m_probesActive)
        return;
    // The share of a whole fade that this frame covers: 0.05 s / 0.2 s = 0.25, so four such frames
    // complete it. The clamps below absorb a longer frame.
    const float step = platform::Time::deltaTime() / FADE_TIME;
    if (m_isFadingIn) {
        m_blendFac += step;
        if (m_blendFac >= 1.0f) {
            m_blendFac = 1.0f;
            m_isFadingIn = false;
        }
    } else if (m_isFadingOut) {
        m_blendFac -= step;
        if (m_blendFac <= 0.0f) {
            m_blendFac = 0.0f;
            m_isFadingOut = false;
            // Turns m_probesActive off, yet this frame still runs on to WriteBlock. That last
            // write, at blend 0, removes the remainder of the building's light; later frames
            // return at the top.
            SetProbeSource(nullptr);
        }
    }
    platform::Renderer* renderer = m_renderer.Get();
    if (renderer == nullptr)
        return;
    const platform::Vector3 position = transform()->position();
    if (const BuildingLightmappedPrefab* source = m_probeSource.Get()) {
        // Starts from the renderer's present block, so that writing it back does not drop other
        // properties set there.
        renderer->GetPropertyBlock(*m_propertyBlock);
        source->ReadProbesBilinear(position, m_probeData, m_occData);
    }
    if (m_blendFac < 1.0f) {
        platform::LightProbes::GetInterpolatedProbe(position, renderer, m_blendProbe);
        // Interpolates from the scene's probe to the building's: with 2 outside, 10 inside and a
        // factor of 0.25 the result is 2 + 8 * 0.25 = 4. At factor 1 the scene's probe is not
        // sampled.
        m_probeData[0] = m_blendProbe + (m_probeData[0] - m_blendProbe) * m_blendFac;
    }
    WriteBlock(*renderer);
}

void CustomLightProbeReader::SetProbesEnabled(bool state) {
    platform::Renderer* renderer = m_renderer.Get();
    if (!m_propertyBlock || renderer == nullptr)
        return;
    m_blendFac = state ? 1.0f : 0.0f;
    // Stores the scene's probe for both states. With true, the building's own light arrives with
    // the next Update, which reads the source at factor 1.
    platform::LightProbes::GetInterpolatedProbe(transform()->position(), renderer, m_probeData[0]);
    WriteBlock(*renderer);
    m_isFadingIn = false;
    m_isFadingOut = false;
}

void CustomLightProbeReader::Disable() {
    m_oldSource = m_probeSource.Get();
    m_oldTriggerId = m_triggerId;
    m_isDisabled = true;
    SetProbesEnabled(false);
}

void CustomLightProbeReader::Enable() {
    if (!m_isDisabled)
        return;
    m_isDisabled = false;
    BuildingLightmappedPrefab* remembered = m_oldSource.Get();
    if (remembered == nullptr)
        return;
    m_triggerId = m_oldTriggerId;
    // SetProbeSource starts a fade-in; SetProbesEnabled then jumps the blend to 1 and ends it, so
    // the order makes the return immediate.
    SetProbeSource(remembered);
    SetProbesEnabled(true);
}

void CustomLightProbeReader::OnTriggerEnter(platform::Collider* other) {
    // A door's collider can sit below the building too. If it became the remembered trigger,
    // leaving the doorway would end the building's lighting.
    if (m_isChild || other == nullptr || other->GetComponent<DoorController>() != nullptr)
        return;
    BuildingLightmappedPrefab* building =
        other->gameObject()->GetComponentInParent<BuildingLightmappedPrefab>(true);
    if (building == nullptr)
        return;
    // Recorded even when the building is already the source: after entering room A and then room
    // B, leaving A no longer matches and starts no fade.
    m_triggerId = other->GetInstanceID();
    if (!m_probesActive || building != m_probeSource.Get())
        SetProbeSource(building);
}

void CustomLightProbeReader::OnTriggerExit(platform::Collider* other) {
    if (m_isChild || !m_probeSource || other == nullptr)
        return;
    if (other->GetInstanceID() == m_triggerId) {
        m_triggerId = 0;
        FadeOutProbeSource();
    }
}

void CustomLightProbeReader::OnDestroy() {
    if (m_isChild && m_parent)
        SetParent(nullptr);
    // Writes the children's fields directly, because SetParent(nullptr) would erase entries from
    // m_childReaders while this loop walks it.
    for (const auto& child : m_childReaders) {
        if (CustomLightProbeReader* reader = child.Get()) {
            reader->m_parent.Reset();
            reader->m_isChild = false;
        }
    }
    m_childReaders.clear();
}

}  // namespace game
