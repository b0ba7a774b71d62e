// The states of the shop's purchase road: Idle, and ProcessTransaction, which
// grants a paid offer, shows its rewards and returns the shop to Idle.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {
class JsonReader;
}

namespace game {

class InProgressShopTransactionData;
class ShopContent;
class ShopManager;
class ShopReward;

class ShopState {
public:
    virtual ~ShopState() = default;

    // Set in the scene; names the state in logs.
    const std::string& Id() const { return m_id; }
    void SetId(std::string id) { m_id = std::move(id); }
    ShopManager* Owner() const { return m_owner; }

    // Keeps the owner and logs the entry.
    virtual void Enter(ShopManager& owner, InProgressShopTransactionData* transactionData);
    // Logs, then reports to the owner.
    virtual void End(bool success);
    // The type's name for the manager's logs.
    virtual const char* TypeName() const = 0;

    // "m_id", optional.
    void Deserialize(platform::JsonReader& reader);

protected:
    std::string m_id;
    ShopManager* m_owner = nullptr;
};

class ShopIdleState : public ShopState {
public:
    const char* TypeName() const override { return "ShopIdleState"; }
};

class ShopProcessTransactionState : public ShopState {
public:
    // Grants the record's content at once, opens the rewards window and ends.
    void Enter(ShopManager& owner, InProgressShopTransactionData* transactionData) override;
    // Back to Idle, then the player's record is cleared and the game saved.
    void End(bool success) override;
    const char* TypeName() const override { return "ShopProcessTransactionState"; }

    // What one purchase of the content grants, in order: the loot options'
    // fixed items (fixed rewards), the walkie-talkie, the loot-table rolls at
    // the main player's level, then the random set's draws (random rewards).
    // Rolls and draws advance the shared pickers of the content.
    static std::vector<ShopReward> CollectRewards(const ShopContent& content,
                                                  const ShopManager& owner);

private:
    InProgressShopTransactionData* m_transactionData = nullptr;
};

}  // namespace game
