// The behaviour of one active booster: what it does to its owner when it
// starts, ends, is merged with a new grant and each frame. One object per
// active booster, made from its definition.
#pragma once

namespace platform {
class GameObject;
}

namespace game {

class BoosterSO;
class BoosterData;

class BaseBoosterLogic {
public:
    virtual ~BaseBoosterLogic() = default;

    // The definition this logic was made from.
    virtual const BoosterSO* BaseBoosterSO() const = 0;
    virtual void StartAction(platform::GameObject& owner, BoosterData& booster) = 0;
    virtual void EndAction(platform::GameObject& owner, BoosterData& booster) = 0;
    virtual void MergeAction(platform::GameObject& owner, BoosterData& booster) = 0;
    virtual void UpdateAction(platform::GameObject& owner, BoosterData& booster,
                              float deltaTime) = 0;
};

// The logic of a definition kind: it keeps the typed definition, and every
// action does nothing unless the kind overrides it.
template <class TBoosterSO>
class BoosterLogic : public BaseBoosterLogic {
public:
    explicit BoosterLogic(const TBoosterSO& boosterSO) : m_boosterSO(&boosterSO) {}

    const BoosterSO* BaseBoosterSO() const override { return m_boosterSO; }
    const TBoosterSO& TypedBoosterSO() const { return *m_boosterSO; }

    void StartAction(platform::GameObject&, BoosterData&) override {}
    void EndAction(platform::GameObject&, BoosterData&) override {}
    void MergeAction(platform::GameObject&, BoosterData&) override {}
    void UpdateAction(platform::GameObject&, BoosterData&, float) override {}

private:
    // Definition assets live for the whole run.
    const TBoosterSO* m_boosterSO;
};

}  // namespace game
