#include "combat/OpenWindowActionSource.h"

#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(OpenWindowActionSource);

void OpenWindowActionSource::StartAction(Survivor* survivor) {
    GenericContextualActionSource::StartAction(survivor);
    if (survivor == nullptr || !survivor->IsLocalPlayer())
        return;
    if (m_window == WindowTypes::PartySystemWindow) {
        if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
            toasts->ShowMessage(VantorLocalization::Get(COMING_SOON_KEY), true);
        return;
    }
    survivor->ChangeStateToOpenWindow(m_window);
}

void OpenWindowActionSource::Deserialize(platform::JsonReader& reader) {
    GenericContextualActionSource::Deserialize(reader);
    reader.OptionalEnum("m_window", m_window, kWindowTypesNames);
}

}  // namespace game
