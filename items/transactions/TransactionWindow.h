// The base of the windows that ask the player about a transaction: they read
// the transaction, the pool it is paid from and the answer callback from the
// opening's table, show the item bought and what it needs, and answer at most
// once per opening.
#pragma once

#include <functional>
#include <string_view>

#include "items/transactions/Transaction.h"
#include "items/transactions/TransactionWindowOpeners.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace platform {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

class GameItemSO;
class InventoryPool;
class ResourceRequireModule;
class VantorButton;

class TransactionWindow : public Window {
public:
    // Called at most once per opening: true when accepted, false when closed
    // by the close button.
    using Callback = TransactionWindowOpeners::Answer;

    static constexpr std::string_view TRANSACTION_KEY = "Transaction";
    static constexpr std::string_view INVENTORY_POOL_KEY = "InventoryPool";
    static constexpr std::string_view CALLBACK_KEY = "Callback";

    const TransactionPtr& CurrentTransaction() const { return m_transaction; }

    // A close by the close button answers false; either way the accept
    // button is no longer heard.
    void Close(WindowCloseModes closeMode) override;

    platform::Image* ItemImage() const { return m_itemImage.Get(); }
    void SetItemImage(platform::Image* image) { m_itemImage.Set(image); }
    platform::Image* WeaponImage() const { return m_weaponImage.Get(); }
    void SetWeaponImage(platform::Image* image) { m_weaponImage.Set(image); }
    platform::Text* ItemNameText() const { return m_itemNameText.Get(); }
    void SetItemNameText(platform::Text* text) { m_itemNameText.Set(text); }
    ResourceRequireModule* NeededResources() const { return m_neededResources.Get(); }
    void SetNeededResources(ResourceRequireModule* module) { m_neededResources.Set(module); }

    void Awake() override;
    // The window's fields, and "m_itemImage", "m_weaponImage",
    // "m_itemNameText", "m_neededResources" (paths below the window), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Starts an opening: the window's own, the parts resolved (the first
    // opening comes before the window's object was ever active), then the
    // three required entries (logged when one is missing) and whatever
    // `alsoRequired` reads. Only when all are there do the three become the
    // window's record; otherwise it is left as it was and the answer is false.
    bool BeginOpening(WindowOpenModes openMode, WindowParametersPtr parameters,
                      const std::function<bool()>& alsoRequired = {});
    // Listens to the accept button until the window closes; a click runs
    // OnAccepting, then closes with mode None, which does not answer, and
    // answers true.
    void ListenToAccept(VantorButton* button);
    virtual void OnAccepting() {}
    // The item's icon in the weapon image for a weapon, else in the item
    // image; the other image is hidden.
    void ShowItemIcon(const GameItemSO& item);
    static void SetShown(platform::Component* part, bool shown);
    // The first window of a kind made becomes the one the payment flows open.
    // ClaimOpener takes the kind's free slot (true: register the opener);
    // ReleaseOpener frees it when this window holds it (true: remove it).
    bool ClaimOpener(const TransactionWindow*& owner) const;
    bool ReleaseOpener(const TransactionWindow*& owner) const;
    // The base's parts, then a derived window's own.
    virtual void ResolveParts();

    TransactionPtr m_transaction;
    // Not owned: the player's pool lives for the app.
    InventoryPool* m_inventoryPool = nullptr;
    Callback m_callback;
    WidgetPart<platform::Image> m_itemImage;
    WidgetPart<platform::Image> m_weaponImage;
    WidgetPart<platform::Text> m_itemNameText;
    WidgetPart<ResourceRequireModule> m_neededResources;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_itemImage, "m_itemImage");
        f(m_weaponImage, "m_weaponImage");
        f(m_itemNameText, "m_itemNameText");
        f(m_neededResources, "m_neededResources");
    }
    void OnAcceptClicked(platform::GameObject* source);
    void StopListeningToAccept();
    // Copies first: the answer may open this window again, which replaces the
    // stored callback while it runs.
    void Answer(bool accepted);

    platform::Ref<VantorButton> m_listenedAccept;
};

}  // namespace game
