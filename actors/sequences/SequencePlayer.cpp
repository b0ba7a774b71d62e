#include "actors/sequences/SequencePlayer.h"

#include <algorithm>

#include "actors/actions/ActionContainer.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/ClassName.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SequencePlayer);

const ErrorEntry SequencePlayer::SEQUENCE_RUNNING_ERROR(0,
                                                        "Sequence of same type is already running");
const ErrorEntry SequencePlayer::SEQUENCE_NOT_FOUND_ERROR(
    2, "Sequence instance not found error. You should assign it in the player before using it");
const ErrorEntry SequencePlayer::SEQUENCE_RUNNING_BACKGROUND_ERROR(
    7,
    "Sequence is marked as Background sequence but the active sequence is Running, is not in "
    "Background mode");
const ErrorEntry SequencePlayer::SEQUENCE_INVALID_BACKGROUND_ERROR(
    8, "This sequence can't run in background mode");

namespace {
bool ModeMatches(SequenceRunningModes actual, SequenceRunningModes asked) {
    if (asked == SequenceRunningModes::Running)
        return actual == SequenceRunningModes::Running ||
               actual == SequenceRunningModes::Background;
    return actual == asked;
}
}  // namespace

SequencePlayer::SequencePlayer() = default;
SequencePlayer::~SequencePlayer() = default;

void SequencePlayer::Deserialize(platform::JsonReader& reader) {
    reader.Optional("sequenceTemplates", m_sequenceTemplateIds);
    reader.Optional("showLogs", m_showLogs);
}

void SequencePlayer::LoadTemplates() const {
    if (m_templatesLoaded)
        return;
    m_templatesLoaded = true;
    m_sequenceTemplates.clear();
    for (const std::string& id : m_sequenceTemplateIds)
        m_sequenceTemplates.push_back(SequenceTemplate::Load(id));
}

void SequencePlayer::Start() {
    CreateSequences();
}

void SequencePlayer::CreateSequences() {
    if (m_sequencesCreated)
        return;
    m_sequencesCreated = true;
    LoadTemplates();
    // Copy: making an instance may run code that reads the templates.
    const auto templates = m_sequenceTemplates;
    for (const auto& sequenceTemplate : templates)
        CreateSequence(sequenceTemplate.get());
}

BaseSequence* SequencePlayer::CreateSequence(const SequenceTemplate* sequenceTemplate) {
    if (sequenceTemplate == nullptr) {
        platform::Debug::LogError("[ERROR] Can't instantiate a null sequence prefab in: " +
                                  gameObject()->name());
        return nullptr;
    }
    // Under the scene's action container, so the actor's own hierarchy stays
    // as its template made it; without a container, under the player.
    ActionContainer* container = ActionContainer::Instance();
    BaseSequence* instance =
        sequenceTemplate->Instantiate(container != nullptr ? container->transform() : transform());
    if (instance != nullptr)
        m_sequenceInstances.emplace_back(instance);
    return instance;
}

void SequencePlayer::SetOwner(platform::GameObject* owner) {
    CreateSequences();
    m_owner = owner;
    for (const auto& instance : m_sequenceInstances) {
        if (BaseSequence* sequence = instance.Get())
            sequence->SetOwner(owner);
    }
}

bool SequencePlayer::IsSequenceRunning(SequenceTypes sequenceType, SequenceRunningModes runningMode,
                                       BaseSequence*& runningSequence) const {
    runningSequence = nullptr;
    for (const auto& instance : m_sequenceInstances) {
        BaseSequence* sequence = instance.Get();
        if (sequence != nullptr && sequence->SequenceType() == sequenceType &&
            ModeMatches(sequence->RunningMode(), runningMode)) {
            runningSequence = sequence;
            return true;
        }
    }
    return false;
}

bool SequencePlayer::GetRunningSequences(bool clearList, SequenceRunningModes runningMode,
                                         std::vector<BaseSequence*>& list) const {
    if (clearList)
        list.clear();
    for (const auto& instance : m_sequenceInstances) {
        BaseSequence* sequence = instance.Get();
        if (sequence != nullptr && ModeMatches(sequence->RunningMode(), runningMode))
            list.push_back(sequence);
    }
    return !list.empty();
}

std::string SequencePlayer::OwnerName() const {
    const platform::GameObject* owner = Owner();
    return owner != nullptr ? owner->name() : std::string("None");
}

std::string SequencePlayer::NotFoundText(SequenceTypes sequenceType) const {
    return platform::Format(
        "No sequence found with sequenceType: {0} in owner: {1} in collection: {2}", sequenceType,
        OwnerName(), "sequenceCollection");
}

std::pair<bool, BaseSequence*> SequencePlayer::GetSequence(SequenceTypes sequenceType) const {
    for (const auto& instance : m_sequenceInstances) {
        BaseSequence* sequence = instance.Get();
        if (sequence != nullptr && sequence->SequenceType() == sequenceType)
            return {true, sequence};
    }
    platform::Debug::LogError(NotFoundText(sequenceType));
    return {false, nullptr};
}

const SequenceTemplate* SequencePlayer::GetSequenceTemplate(SequenceTypes sequenceType) const {
    LoadTemplates();
    for (const auto& sequenceTemplate : m_sequenceTemplates) {
        if (sequenceTemplate != nullptr &&
            sequenceTemplate->Sequence().SequenceType() == sequenceType)
            return sequenceTemplate.get();
    }
    platform::Debug::LogError(NotFoundText(sequenceType));
    return nullptr;
}

bool SequencePlayer::GetNotRunningSequence(SequenceTypes sequenceType,
                                           BaseSequence*& freeSequence) const {
    freeSequence = nullptr;
    for (const auto& instance : m_sequenceInstances) {
        BaseSequence* sequence = instance.Get();
        if (sequence != nullptr && sequence->SequenceType() == sequenceType &&
            sequence->RunningMode() == SequenceRunningModes::None) {
            freeSequence = sequence;
            return true;
        }
    }
    return false;
}

ErrorRegistry& SequencePlayer::PlaySequenceOfClass(std::shared_ptr<SequenceParam> sequenceParams,
                                                   const std::type_info& recordClass,
                                                   BaseSequence*& runningSequence,
                                                   int sequencePlayId) {
    m_sequencePlayErrors.Recycle(false);
    runningSequence = nullptr;
    if (sequenceParams == nullptr) {
        m_sequencePlayErrors.SetupContext(
            platform::Format("PlaySequence Owner:{0} SequencePlayId: {1} SequenceType: {2}, "
                             "SequenceParams: {3}",
                             OwnerName(), sequencePlayId, SequenceTypes::None, "Null"));
        m_sequencePlayErrors.AddError(SEQUENCE_NOT_FOUND_ERROR, true);
        return m_sequencePlayErrors;
    }
    const SequenceTypes sequenceType = sequenceParams->SequenceType();
    m_sequencePlayErrors.SetupContext(platform::Format(
        "PlaySequence Owner:{0} SequencePlayId: {1} SequenceType: {2}, SequenceParams: {3}",
        OwnerName(), sequencePlayId, sequenceType, sequenceParams->ToString()));

    BaseSequence* sequence = nullptr;
    if (GetNotRunningSequence(sequenceType, sequence)) {
        if (sequence->ParamsType() != recordClass) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] The sequence {0} of type: {1} has been found in {2} but the casting to "
                "the type: {3}<{4}> failed.",
                sequence->gameObject()->name(), sequence->SequenceType(), OwnerName(),
                ClassNameOf(*sequence), ClassName(recordClass)));
            m_sequencePlayErrors.AddError(SEQUENCE_NOT_FOUND_ERROR, true);
            return m_sequencePlayErrors;
        }
    } else {
        const SequenceTemplate* sequenceTemplate = GetSequenceTemplate(sequenceType);
        if (sequenceTemplate == nullptr) {
            m_sequencePlayErrors.AddError(SEQUENCE_NOT_FOUND_ERROR, false);
            return m_sequencePlayErrors;
        }
        if (!sequenceTemplate->Sequence().CanRunInBackground()) {
            m_sequencePlayErrors.AddError(
                0, platform::Format("There isn't a free sequence of type: {0} and the sequence "
                                    "can't run in background.",
                                    sequenceType));
            return m_sequencePlayErrors;
        }
        sequence = CreateSequence(sequenceTemplate);
        if (sequence != nullptr && sequence->ParamsType() != recordClass) {
            m_sequencePlayErrors.AddError(SEQUENCE_NOT_FOUND_ERROR, true);
            return m_sequencePlayErrors;
        }
        // A sequence made on demand gets the owner the others got, so its
        // steps find the actor's components like theirs.
        if (sequence != nullptr && Owner() != nullptr)
            sequence->SetOwner(Owner());
    }

    if (!CanPlaySequence(sequenceParams, sequence, m_sequencePlayErrors))
        return m_sequencePlayErrors;

    runningSequence = sequence;
    if (sequencePlayId == -1)
        sequencePlayId = m_sequencePlayCounter++;
    ++m_runningSequencesCount;
    if (m_showLogs) {
        platform::Debug::Log(platform::Format("<b><color='#05308E'>+++ Play: {0}</color></b>",
                                              sequence->ToString()));
    }
    sequence->PlayWith(sequencePlayId, sequenceParams, this);
    return ErrorRegistry::NO_ERRORS();
}

bool SequencePlayer::CanPlaySequence(const std::shared_ptr<SequenceParam>& sequenceParams,
                                     BaseSequence* sequenceToPlay, ErrorRegistry& errorRegistry) {
    if (sequenceToPlay == nullptr) {
        errorRegistry.AddError(SEQUENCE_NOT_FOUND_ERROR, false);
        return false;
    }
    ErrorRegistry& readiness = sequenceToPlay->CanBePlayedWith(sequenceParams);
    if (readiness.HasErrors()) {
        errorRegistry.Merge(readiness);
        return false;
    }
    switch (sequenceToPlay->RunningMode()) {
        case SequenceRunningModes::Background:
            if (sequenceToPlay->CanRunInBackground())
                return true;
            errorRegistry.AddError(SEQUENCE_INVALID_BACKGROUND_ERROR, false);
            return false;
        case SequenceRunningModes::Running:
            errorRegistry.AddError(sequenceToPlay->CanRunInBackground()
                                       ? SEQUENCE_RUNNING_BACKGROUND_ERROR
                                       : SEQUENCE_RUNNING_ERROR,
                                   false);
            return false;
        case SequenceRunningModes::None:
            break;
    }
    return true;
}

void SequencePlayer::SequenceWantsToStop(BaseSequence* sequence, SequenceEndModes endMode) {
    if (m_showLogs && sequence != nullptr) {
        platform::Debug::Log(platform::Format(
            "<b><color='#3d000f'>--- Stop: {0} Cancelled: {1} Running Time: {2}</color></b>",
            sequence->ToString(), endMode, sequence->RunningTimeInSeconds()));
    }
    m_runningSequencesCount = std::max(0, m_runningSequencesCount - 1);
    if (ActorStateSwitcher* switcher = GetComponent<ActorStateSwitcher>())
        switcher->SequenceHasEnded();
}

void SequencePlayer::ExternalPlaySequence(SequenceTypes /*sequenceType*/,
                                          platform::BinaryReader& /*reader*/) {}

void SequencePlayer::Recycle(bool /*recycleAll*/) {
    // Copy: ending a sequence may reach back into the player.
    const auto instances = m_sequenceInstances;
    for (const auto& instance : instances) {
        BaseSequence* sequence = instance.Get();
        if (sequence != nullptr && sequence->RunningMode() != SequenceRunningModes::None)
            sequence->End(SequenceEndModes::Cancel);
    }
}

std::string SequencePlayer::ToString() const {
    if (Owner() != nullptr)
        return "[SequencePlayer] " + Owner()->name() + " " + gameObject()->name();
    return gameObject()->name() + " (SequencePlayer)";
}

void SequencePlayer::OnDestroy() {
    for (const auto& instance : m_sequenceInstances) {
        if (BaseSequence* sequence = instance.Get())
            platform::Object::Destroy(sequence->gameObject());
    }
    m_sequenceInstances.clear();
}

}  // namespace game
