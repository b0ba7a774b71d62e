// Owns an actor's sequence instances: makes one instance from each of the
// actor's sequence templates, hands out a free instance of a requested type
// with a fresh play id, and knows which instances play.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequenceTemplate.h"
#include "core/errors/ErrorRegistry.h"
#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"

namespace game {

class SequencePlayer : public platform::Component, public IRecyclable {
public:
    static const ErrorEntry SEQUENCE_RUNNING_ERROR;
    static const ErrorEntry SEQUENCE_NOT_FOUND_ERROR;
    static const ErrorEntry SEQUENCE_RUNNING_BACKGROUND_ERROR;
    static const ErrorEntry SEQUENCE_INVALID_BACKGROUND_ERROR;

    SequencePlayer();
    ~SequencePlayer() override;

    // The instances in creation order; an entry reads empty once its object
    // is destroyed.
    const std::vector<platform::Ref<BaseSequence>>& Sequences() const {
        return m_sequenceInstances;
    }
    platform::GameObject* Owner() const { return m_owner.Get(); }
    int RunningSequencesCount() const { return m_runningSequencesCount; }
    bool ShowLogs() const { return m_showLogs; }

    // Makes the instances once, one per template in order.
    void CreateSequences();
    // A copy of the template under the scene's action container (under the
    // player's object when the scene has none), appended to the instances;
    // null for an empty template (logged) or one that does not build.
    BaseSequence* CreateSequence(const SequenceTemplate* sequenceTemplate);
    // Makes the instances if needed and hands every one the owner.
    void SetOwner(platform::GameObject* owner);

    bool HasSomeSequenceRunning() const { return m_runningSequencesCount > 0; }
    // The first instance of the type in that mode; asking for Running also
    // accepts Background.
    bool IsSequenceRunning(SequenceTypes sequenceType, SequenceRunningModes runningMode,
                           BaseSequence*& runningSequence) const;
    // Appends every instance in that mode (same rule); true when the list is
    // not empty afterwards.
    bool GetRunningSequences(bool clearList, SequenceRunningModes runningMode,
                             std::vector<BaseSequence*>& list) const;
    // (found, the first instance of the type); the miss is logged.
    std::pair<bool, BaseSequence*> GetSequence(SequenceTypes sequenceType) const;
    // The first template of the type; null, logged, when there is none.
    const SequenceTemplate* GetSequenceTemplate(SequenceTypes sequenceType) const;
    // The first instance of the type that is free (mode None).
    bool GetNotRunningSequence(SequenceTypes sequenceType, BaseSequence*& freeSequence) const;
    // The running instance of the type, when it is of class S.
    template <class S>
    bool TryGetRunningSequence(SequenceTypes sequenceType, S*& sequence) const {
        BaseSequence* running = nullptr;
        sequence = nullptr;
        if (IsSequenceRunning(sequenceType, SequenceRunningModes::Running, running))
            sequence = dynamic_cast<S*>(running);
        return sequence != nullptr;
    }

    // Plays a free instance of the record's type (made from the template when
    // all are busy and the type may run in the background) with the given
    // play id, or a new one for -1. The shared NO_ERRORS on success; else the
    // player's own registry, valid until its next play.
    template <class T>
    ErrorRegistry& PlaySequence(std::shared_ptr<T> sequenceParams, BaseSequence*& runningSequence,
                                int sequencePlayId = -1) {
        return PlaySequenceOfClass(std::move(sequenceParams), typeid(T), runningSequence,
                                   sequencePlayId);
    }
    // The same, for a record whose class is known only at run time: the
    // instance must play records of exactly the record's class.
    ErrorRegistry& PlaySequence(const std::shared_ptr<SequenceParam>& sequenceParams,
                                BaseSequence*& runningSequence, int sequencePlayId = -1) {
        return PlaySequenceOfClass(
            sequenceParams,
            sequenceParams != nullptr ? typeid(*sequenceParams) : typeid(SequenceParam),
            runningSequence, sequencePlayId);
    }
    // PlaySequence for records played as records of `recordClass`.
    ErrorRegistry& PlaySequenceOfClass(std::shared_ptr<SequenceParam> sequenceParams,
                                       const std::type_info& recordClass,
                                       BaseSequence*& runningSequence, int sequencePlayId);
    // Whether the instance may play the record now; refusals are added to
    // `errorRegistry`, not logged.
    bool CanPlaySequence(const std::shared_ptr<SequenceParam>& sequenceParams,
                         BaseSequence* sequenceToPlay, ErrorRegistry& errorRegistry);

    // Every ending sequence reports here: the running count drops, never
    // below 0.
    void SequenceWantsToStop(BaseSequence* sequence, SequenceEndModes endMode);
    // Plays nothing: remote plays arrive through the state switcher.
    void ExternalPlaySequence(SequenceTypes sequenceType, platform::BinaryReader& reader);

    // Ends every playing instance with Cancel.
    void Recycle(bool recycleAll) override;
    std::string ToString() const;

    // "sequenceTemplates": template ids, in order; "showLogs".
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    // Destroys every instance's object.
    void OnDestroy() override;

private:
    // Loads the templates named in the content, once.
    void LoadTemplates() const;
    std::string OwnerName() const;
    std::string NotFoundText(SequenceTypes sequenceType) const;

    std::vector<std::string> m_sequenceTemplateIds;
    // Null entries stand for templates that failed to load.
    mutable std::vector<std::shared_ptr<const SequenceTemplate>> m_sequenceTemplates;
    mutable bool m_templatesLoaded = false;
    bool m_showLogs = false;
    std::vector<platform::Ref<BaseSequence>> m_sequenceInstances;
    platform::Ref<platform::GameObject> m_owner;
    int m_sequencePlayCounter = 0;
    ErrorRegistry m_sequencePlayErrors;
    bool m_sequencesCreated = false;
    int m_runningSequencesCount = 0;
};

}  // namespace game
