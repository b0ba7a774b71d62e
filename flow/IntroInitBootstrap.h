// Plays a scene's intro cinematic with the main local survivor as an actor:
// waits for the start-up and the survivor, freezes the survivor's own
// movement, binds the cinematic's player animation track to the survivor and
// its camera track to the camera brain, runs the survivor's intro behaviour
// while the cinematic plays to its end, and gives control back. Plays at
// most once per instance.
#pragma once

#include <string>

#include "flow/InitBootstrap.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class PlayableDirector;
}

namespace game {

class HumanController;
class Survivor;

class IntroInitBootstrap : public InitBootstrap {
public:
    // Starts the intro after `delay` game seconds, without a callback, when
    // it neither runs nor has finished; otherwise nothing.
    void PlayIntro(float delay);

    // The framework's finish; whatever the intro still holds of the
    // survivor is given back first (a cancelled intro too): its movement
    // locks and, unless something else ends it, its intro behaviour.
    void FinishInitBootstrap() override;
    // The framework's recycle, after giving the survivor back the same way.
    void InitBootstrapRecycle(bool recycleAllCall) override;

    platform::PlayableDirector* PlayableDirector() const;
    void SetPlayableDirector(platform::PlayableDirector* director);
    platform::Transform* PlayerAnchor() const { return m_playerAnchor.Get(); }
    void SetPlayerAnchor(platform::Transform* anchor) { m_playerAnchor.Set(anchor); }
    void SetPlayerTrack(bool hasPlayerTrack, std::string trackName) {
        m_hasPlayerTrack = hasPlayerTrack;
        m_playerTrackName = std::move(trackName);
    }
    void SetCameraTrack(bool hasCameraTrack, std::string trackName) {
        m_hasCameraTrack = hasCameraTrack;
        m_cameraTrackName = std::move(trackName);
    }
    bool AutoStart() const { return m_autoStart; }
    void SetAutoStart(bool autoStart) { m_autoStart = autoStart; }
    void SetManuallyChangePlayerState(bool manually) { m_manuallyChangePlayerState = manually; }
    // The delay still to run before the cinematic; counted down in place.
    float InitialDelay() const { return m_initialDelay; }

    // The bootstrap's fields, "m_playableDirector" and "m_playerAnchor"
    // (paths below this object; "" is the object itself), "m_hasPlayerTrack",
    // "m_playerTrackName", "m_hasCameraTrack", "m_cameraTrackName",
    // "m_autoStart", "m_manuallyChangePlayerState" and "m_initialDelay"; all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    // With m_autoStart the intro starts itself.
    void Start() override;

protected:
    platform::Routine StartInitRoutine() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_playableDirector, "m_playableDirector");
        f(m_playerAnchor, "m_playerAnchor");
    }
    void ReleaseSurvivor();
    std::string CinematicName() const;

    WidgetPart<platform::PlayableDirector> m_playableDirector;
    bool m_hasPlayerTrack = false;
    std::string m_playerTrackName;
    WidgetPart<platform::Transform> m_playerAnchor;
    bool m_hasCameraTrack = false;
    std::string m_cameraTrackName;
    bool m_autoStart = false;
    bool m_manuallyChangePlayerState = false;
    float m_initialDelay = 0.0f;

    // What the running intro holds of the survivor, so that every way out
    // of a run gives it back once.
    platform::Ref<HumanController> m_lockedController;
    platform::Ref<Survivor> m_introModeSurvivor;
};

}  // namespace game
