// A survivor's portrait on a survivor screen: in photo mode the picture of
// the survivor's cache slot when its file is there, otherwise a photo asked
// of the portrait renderer; in live mode the renderer's live view, whose
// model the screen may turn. The screen hears of the model once the
// picture is ready.
#pragma once

#include <functional>
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Texture.h"
#include "presentation/ObjRenderer.h"

namespace platform {
class GameObject;
}

namespace game {

class CitySurvivorData;

class CitySurvivorThumbnail : public platform::Component {
public:
    using ModelCallback = std::function<void(platform::GameObject*)>;

    // Shows the survivor's cached portrait, or asks the renderer for a
    // picture in this thumbnail's mode: the callback (may be empty) gets the
    // model once the picture is ready, and a finished photo's slot becomes
    // the survivor's. The survivor must outlive the thumbnail until Close.
    void Initialize(CitySurvivorData* survivor, ModelCallback callback);
    // Hides the picture and cancels the request held.
    void Close();
    // Image shown and loading indicator hidden when on; the reverse off.
    void ToggleThumbnail(bool on);
    // A request is held and it is finished.
    bool IsReady() const;

    // The picture shown; null while it is being rendered or without one.
    const std::shared_ptr<const platform::Texture>& ShownImage() const { return m_shown; }
    bool IsWaitingForRenderer() const {
        return m_request != nullptr &&
               m_request->Status() != ObjRendererRequestStateEnum::Finished &&
               m_request->Status() != ObjRendererRequestStateEnum::Canceled;
    }
    bool ImageShown() const { return m_imageShown; }
    ObjRendererRequestModeEnum Mode() const { return m_mode; }
    void SetMode(ObjRendererRequestModeEnum mode) { m_mode = mode; }

    void RequestOnOnStatusChanged(ObjRendererRequestStateEnum state);
    void OnDestroy() override { Close(); }
    // Fields: "mode" ("None", "Photo", "RealTime"; Photo unless set).
    void Deserialize(platform::JsonReader& reader) override;

private:
    void DropRequest();

    ObjRendererRequestModeEnum m_mode = ObjRendererRequestModeEnum::Photo;
    CitySurvivorData* m_survivor = nullptr;
    ModelCallback m_callback;
    ObjRendererRequestPtr m_request;
    std::shared_ptr<const platform::Texture> m_shown;
    bool m_imageShown = false;
};

}  // namespace game
