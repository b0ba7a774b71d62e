// The base of every draggable slot of the game's screens: one slot of a model
// (TU, of the slot kind T) that can be dragged, take a drop and be tapped. It
// moves nothing itself; it turns the toolkit's pointer events into four
// events shared by all slots of the same kind, and the screen's controller,
// subscribed once, does the moving and selecting.
#pragma once

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/ui/PointerEvents.h"
#include "presentation/AudioCue.h"
#include "ui/slots/IDraggable.h"
#include "ui/widgets/UISound.h"

namespace game {

template <class T, class TU>
class SlotUI : public platform::Component,
               public IDraggable,
               public platform::IDragHandler,
               public platform::IDropHandler,
               public platform::IEndDragHandler,
               public platform::IPointerClickHandler {
public:
    // Handlers tell slots apart by the slot that raises the event.
    using MoveEvent = platform::Event<platform::PointerEventData&, SlotUI*>;
    using TouchEvent = platform::Event<SlotUI*>;

    // The longest time between two taps on one slot that is a double tap.
    static constexpr float TIME_TO_GET_DOUBLE_TAP = 0.2f;

    // Shared by every slot of this kind: subscribe once for all screens.
    static inline MoveEvent OnDropSlot;
    static inline MoveEvent OnDragSlot;
    static inline MoveEvent OnDragEnd;
    static inline TouchEvent OnTouchSlot;

    // The controller calls it on the dragged copy when a drag begins.
    void OnDragStarts() override { PlayCue(m_onDragAudioCue); }
    // A slot that may not be dragged reports nothing of a drag begun on it.
    void OnDrag(platform::PointerEventData& eventData) override {
        if (!IsDisabled && m_canDrag)
            OnDragSlot.Invoke(eventData, this);
    }
    void OnDrop(platform::PointerEventData& eventData) override {
        if (!IsDisabled)
            OnDropSlot.Invoke(eventData, this);
    }
    void OnEndDrag(platform::PointerEventData& eventData) override {
        if (!IsDisabled)
            OnDragEnd.Invoke(eventData, this);
    }
    // A tap is reported for a disabled slot too.
    void OnPointerClick(platform::PointerEventData& /*eventData*/) override {
        OnTouchSlot.Invoke(this);
    }

    // Back to the normal look after a drag.
    virtual void CancelDrag() = 0;
    // Shows the slot empty while its item is dragged as a copy.
    virtual void Clear() = 0;

    void PlayOnDropSound() { PlayCue(m_onDropAudioCue); }
    void ToggleCanDrag(bool toggle) { m_canDrag = toggle; }
    bool CanDrag() const { return m_canDrag; }
    float GetTimeMaxToGetDoubleTap() const { return TIME_TO_GET_DOUBLE_TAP; }

    T GetSlotType() const { return m_slotType; }
    void SetSlotType(T slotType) { m_slotType = slotType; }
    // Null while unbound.
    TU* GetSlot() const { return m_slot; }
    void SetSlot(TU* slot) { m_slot = slot; }

    bool CanShowTooltip() const { return m_canShowTooltip; }
    void SetCanShowTooltip(bool value) { m_canShowTooltip = value; }
    bool ShowTooltip() const { return m_showTooltip; }
    void SetShowTooltip(bool value) { m_showTooltip = value; }

    AudioCue m_onDragAudioCue;
    AudioCue m_onDropAudioCue;
    // Played by derived slots on a tap.
    AudioCue m_onTouchAudioCue;
    bool IsDisabled = false;
    bool FTUESlot = false;

protected:
    void PlayCue(AudioCue& cue) {
        if (cue.GetAudioCueSO() != nullptr)
            PlayUISound(cue, *this);
    }

    T m_slotType{};
    TU* m_slot = nullptr;
    bool m_canDrag = true;

private:
    bool m_canShowTooltip = true;
    bool m_showTooltip = false;
};

}  // namespace game
