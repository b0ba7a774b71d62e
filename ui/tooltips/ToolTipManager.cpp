/*
 * Shows tooltips from templates, keeping one pooled instance per template, and places them beside
 * their target inside the safe area. ShowToolTip finds or creates the instance, lets it place
 * itself through Show and Place, then puts the shared arrow beside it and waits for OnHide to hide
 * the arrow again. Place leaves its final shift in m_offset, which PlaceArrow reads, so the arrow
 * has to be placed after Show. Initialize must run before the first Show, since it stores the
 * screen bounds that Place keeps to.
 */
#include "ui/tooltips/ToolTipManager.h"

#include <cmath>
#include <string>

#include "core/pools/Prefabs.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/GameUI.h"

namespace game {

REGISTER_COMPONENT(ToolTipManager);
REGISTER_COMPONENT(Tooltip);
REGISTER_COMPONENT(JQWTooltip);

using P = ToolTipManager::TOOLTIP_POSITION;

// A position names the point of the tooltip's own rect that is put at the target, not the side of
// the target. BottomCenter gives the pivot (0.5, 0), so the tooltip's lower edge sits on the point
// and the tooltip extends upward from it.
platform::Vector2 ToolTipManager::PivotOf(TOOLTIP_POSITION position) {
    switch (position) {
        case P::UpperLeft:
            return {0.0f, 1.0f};
        case P::UpperCenter:
            return {0.5f, 1.0f};
        case P::UpperRight:
            return {1.0f, 1.0f};
        case P::MiddleRight:
            return {1.0f, 0.5f};
        case P::MiddleCenter:
            return {0.5f, 0.5f};
        case P::MiddleLeft:
            return {0.0f, 0.5f};
        case P::BottomLeft:
            return {0.0f, 0.0f};
        case P::BottomCenter:
            return {0.5f, 0.0f};
        case P::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

P ToolTipManager::FlipHorizontal(TOOLTIP_POSITION position) {
    switch (position) {
        case P::UpperLeft:
            return P::UpperRight;
        case P::UpperRight:
            return P::UpperLeft;
        case P::MiddleRight:
            return P::MiddleLeft;
        case P::MiddleLeft:
            return P::MiddleRight;
        case P::BottomLeft:
            return P::BottomRight;
        case P::BottomRight:
            return P::BottomLeft;
        // The centre column has no mirror image and stays as it is.
        default:
            return position;
    }
}

// Used when the tooltip would reach below the lower bound: with a bottom pivot it extends upward
// instead. Upper and middle positions both go to the bottom one in the same column.
P ToolTipManager::FlipVerticalToBottom(TOOLTIP_POSITION position) {
    switch (position) {
        case P::UpperLeft:
        case P::MiddleLeft:
            return P::BottomLeft;
        case P::UpperCenter:
        case P::MiddleCenter:
            return P::BottomCenter;
        case P::UpperRight:
        case P::MiddleRight:
            return P::BottomRight;
        default:
            return position;
    }
}

// The counterpart for the upper bound: middle and bottom positions become the upper one in their
// column, so the tooltip hangs downward.
P ToolTipManager::FlipVerticalToTop(TOOLTIP_POSITION position) {
    switch (position) {
        case P::MiddleLeft:
        case P::BottomLeft:
            return P::UpperLeft;
        case P::MiddleCenter:
        case P::BottomCenter:
            return P::UpperCenter;
        case P::MiddleRight:
        case P::BottomRight:
            return P::UpperRight;
        default:
            return position;
    }
}

Tooltip* ToolTipManager::ShowToolTip(const platform::GameObject* tooltip,
                                     platform::RectTransform* target, platform::Vector2 offset,
                                     TOOLTIP_POSITION toolTipPosition) {
    Tooltip* instance = nullptr;
    // The template's address is the key, so anchors that use the same template share one instance.
    auto found = pool.find(tooltip);
    if (found != pool.end()) {
        instance = found->second.Get();
    } else {
        if (tooltip == nullptr)
            return nullptr;
        platform::GameObject* copy = Prefabs::Instantiate(tooltip);
        instance = copy != nullptr ? copy->GetComponent<Tooltip>() : nullptr;
        // A copy without a Tooltip is destroyed and never enters the pool, so the next request
        // instantiates the template and logs the error again.
        if (instance == nullptr) {
            if (copy != nullptr) {
                platform::Debug::LogError("[ERROR] Tooltip template '" + copy->name() +
                                          "' has no Tooltip");
                platform::Object::Destroy(copy);
            }
            return nullptr;
        }
        pool[tooltip] = instance;
        GameUI* ui = GameUI::IsAvailable() ? GameUI::Instance() : nullptr;
        instance->Initialize(ui != nullptr ? ui->GetTooltipParent() : nullptr);
    }
    if (instance == nullptr)
        return nullptr;
    // An instance that is already visible is returned untouched. It is not moved to the new
    // target, and no second OnHide handler is added.
    if (instance->gameObject()->activeInHierarchy() && instance->enabled())
        return instance;
    // A kind that finds nothing to describe shows nothing, and so no arrow.
    if (instance->Show(target, offset, toolTipPosition) == nullptr)
        return nullptr;
    if (instance->ShowArrow())
        PlaceArrow(*instance);
    // Subscribed after Show on purpose: reopening the tooltip that was opened last makes
    // JQWTooltip::Show hide it first, which raises OnHide and would use up a handler added
    // earlier. The handler removes itself after one call, so each opening has its own.
    instance->OnHide.Subscribe(this, [this](Tooltip* hidden) {
        if (platform::GameObject* arrow = m_arrow.Get())
            arrow->SetActive(false);
        hidden->OnHide.Unsubscribe(this);
    });
    return instance;
}

void ToolTipManager::HideAllTooltips() {
    for (auto& [tmpl, instance] : pool) {
        // Hides at once, without animation. Instances that are already hidden are included, so
        // their OnHide is raised as well.
        if (Tooltip* shown = instance.Get())
            shown->Hide(false);
    }
}

void ToolTipManager::TintArrow(platform::Color color) {
    platform::GameObject* arrow = m_arrow.Get();
    if (platform::Image* image =
            arrow != nullptr ? arrow->GetComponent<platform::Image>() : nullptr)
        image->SetColor(color);
}

void ToolTipManager::PlaceArrow(Tooltip& tooltip) {
    platform::GameObject* arrow = m_arrow.Get();
    platform::RectTransform* tooltipRect = tooltip.MyRectTransform();
    auto* arrowRect = arrow != nullptr ? arrow->GetComponent<platform::RectTransform>() : nullptr;
    if (arrowRect == nullptr || tooltipRect == nullptr)
        return;
    // Starts from the tooltip's anchored position, which is that of its pivot, the point that
    // faces the target.
    arrowRect->SetAnchoredPosition(tooltipRect->anchoredPosition());
    const platform::Vector2 pivot = tooltipRect->pivot();
    const platform::Vector3 push = tooltip.Offset();
    // The exact comparison works because PivotOf sets 0.5 as a literal. Place moved the tooltip by
    // minus push, so adding push.x brings the arrow back in line with the target: a tooltip moved
    // 20 to the right has push.x -20, and the arrow goes 20 back to the left. MiddleCenter also
    // takes this branch; corner pivots take neither and leave the arrow unshifted, with the
    // rotation it had.
    if (pivot.x == 0.5f) {
        arrowRect->SetAnchoredPosition(arrowRect->anchoredPosition() +
                                       platform::Vector2(push.x, 0));
        arrow->transform()->SetLocalEulerAngles({0, 0, push.y >= 0 ? 270.0f : 90.0f});
    } else if (pivot.y == 0.5f) {
        arrowRect->SetAnchoredPosition(arrowRect->anchoredPosition() +
                                       platform::Vector2(0, push.y));
        arrow->transform()->SetLocalEulerAngles({0, 0, push.x >= 0 ? 180.0f : 0.0f});
    }
    arrow->SetActive(true);
    arrow->transform()->SetAsLastSibling();
}

void ToolTipManager::Register() {
    // The first manager to register stays the instance; a second one does not replace it. OnEnable
    // calls this as well, so a manager that was disabled can register again.
    if (!m_instance)
        m_instance = this;
}

void ToolTipManager::Unregister() {
    // Only the registered manager clears the instance, so disabling or destroying another one
    // leaves it in place.
    if (m_instance.Get() == this)
        m_instance = nullptr;
}

void ToolTipManager::Awake() {
    Register();
}

void ToolTipManager::OnEnable() {
    Register();
}

void ToolTipManager::Start() {
    // Without a template or a GameUI there is no arrow; tooltips still show, and the arrow code
    // returns early on null.
    if (m_arrowTemplate == nullptr || !GameUI::IsAvailable())
        return;
    platform::Canvas* layer = GameUI::Instance()->GetTooltipParent();
    platform::GameObject* arrow =
        Prefabs::Instantiate(m_arrowTemplate, layer != nullptr ? layer->transform() : nullptr);
    if (arrow != nullptr) {
        arrow->SetActive(false);
        m_arrow = arrow;
    }
}

void ToolTipManager::OnDisable() {
    Unregister();
}

void ToolTipManager::OnDestroy() {
    Unregister();
}

void ToolTipManager::Deserialize(platform::JsonReader& reader) {
    std::string id;
    // Keeps just the template. The arrow itself is made in Start, so this has to be read before
    // then.
    if (reader.Optional("m_arrow", id) && !id.empty())
        m_arrowTemplate = Prefabs::Get(id);
}

// --- Tooltip ---

void Tooltip::Initialize(platform::Canvas* parent) {
    m_myRectTransform = GetComponent<platform::RectTransform>();
    if (parent != nullptr)
        transform()->SetParent(parent->transform(), true);
    // Set after the change of parent, so that whatever scale the move left is replaced by 1.
    transform()->SetLocalScale(platform::Vector3::one());
    m_canvasGroup = GetComponent<platform::CanvasGroup>();

    platform::RectTransform* safeArea =
        GameUI::IsAvailable() ? GameUI::Instance()->SafeArea() : nullptr;
    if (safeArea == nullptr) {
        platform::Debug::LogError("No hud camera found for this tooltip!");
        return;
    }
    // Corner 0 is the bottom left and corner 2 the top right. The bounds are the safe area drawn
    // in by the margins, and they are taken once here: a later change of the safe area doesn't
    // reach an instance already made.
    safeArea->GetWorldCorners(m_corners);
    m_cameraBottomLeftCorner = {m_corners[0].x + LeftMargin, m_corners[0].y + BottomhMargin};
    m_cameraTopRightCorner = {m_corners[2].x - RigthMargin, m_corners[2].y - TopMargin};
}

Tooltip* Tooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                       TOOLTIP_POSITION toolTipPosition, const std::function<void()>& doAnimation) {
    transform()->SetLocalScale(platform::Vector3::one());
    m_isAlreadyOpened = true;
    // Place is what activates the object, so with a null target the tooltip is marked as opened
    // but its active state is left alone.
    if (target != nullptr)
        Place(*target, offset, toolTipPosition, doAnimation);
    return this;
}

void Tooltip::Place(platform::RectTransform& target, platform::Vector2 offset,
                    TOOLTIP_POSITION position, const std::function<void()>& doAnimation) {
    platform::RectTransform* rect = m_myRectTransform.Get();
    if (rect == nullptr) {
        rect = GetComponent<platform::RectTransform>();
        m_myRectTransform = rect;
    }
    if (rect == nullptr)
        return;
    // The pivot goes first, because the position set next is where the pivot lands.
    rect->SetPivot(ToolTipManager::PivotOf(position));
    rect->SetPosition(target.position() + offset);
    if (platform::CanvasGroup* group = m_canvasGroup.Get())
        group->SetAlpha(1.0f);

    std::array<platform::Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    // Capitals are the tooltip's edges and small letters the target's, in world units. They are
    // measured once, before the animation callback, so a scale it sets doesn't disturb the sums
    // below.
    const float Lx = corners[0].x, By = corners[0].y, Rx = corners[2].x, Ty = corners[2].y;
    target.GetWorldCorners(corners);
    const float lx = corners[0].x, by = corners[0].y, rx = corners[2].x, ty = corners[2].y;
    if (doAnimation) {
        doAnimation();
        if (m_animated)
            ScaleAnimationEnded();
    }

    // These flags describe the position asked for and are not updated when it is flipped further
    // down, so a flip at one edge can't be flipped back at the opposite one.
    const bool upper =
        position == P::UpperLeft || position == P::UpperCenter || position == P::UpperRight;
    const bool bottom =
        position == P::BottomLeft || position == P::BottomCenter || position == P::BottomRight;
    const bool left =
        position == P::UpperLeft || position == P::MiddleLeft || position == P::BottomLeft;
    const bool right =
        position == P::UpperRight || position == P::MiddleRight || position == P::BottomRight;
    const bool center =
        position == P::UpperCenter || position == P::MiddleCenter || position == P::BottomCenter;

    // The shift is subtracted from the position at the end, so a positive push moves the tooltip
    // left or down.
    platform::Vector3 push;
    // Moves an overlapping tooltip until it just touches the target; edges that merely meet don't
    // count as overlap. For an upper position with its top at 120 and the target's bottom at 100,
    // push.y is 20 and the top ends at 100. Corner positions are pushed on both axes, MiddleCenter
    // on neither.
    if (Lx < rx && Rx > lx && By < ty && Ty > by) {
        if (upper)
            push.y += Ty - by;
        if (bottom)
            push.y += By - ty;
        if (left)
            push.x += Lx - rx;
        if (right)
            push.x += Rx - lx;
    }

    const float uL = m_cameraBottomLeftCorner.x, uB = m_cameraBottomLeftCorner.y;
    const float uR = m_cameraTopRightCorner.x, uT = m_cameraTopRightCorner.y;
    const float targetWidth = rx - lx, targetHeight = ty - by;
    if (Lx - push.x < uL) {
        // A tooltip on the target's left moves to its right. Take MiddleRight, a target from x 20
        // to 60 and an offset of -10 from its centre: the pivot is at 30 and the overlap push is
        // 10. The flip makes it 10 - (10 + 40) = -40, so the new left pivot lands at 70, 10 beyond
        // the target.
        if (right) {
            position = ToolTipManager::FlipHorizontal(position);
            push.x -= std::fabs(offset.x) + targetWidth;
        } else {
            // For a centred tooltip the push is still 0 here, so its left edge is moved onto the
            // bound: an edge at -20 with a bound of 10 gives -30, a move of 30 to the right.
            push.x += Lx - uL;
        }
    }
    if (Rx - push.x > uR) {
        if (left) {
            position = ToolTipManager::FlipHorizontal(position);
            push.x += std::fabs(offset.x) + targetWidth;
        } else {
            push.x += Rx - uR;
        }
    }
    if (By - push.y < uB) {
        if (center) {
            position = ToolTipManager::FlipVerticalToBottom(position);
            push.y -= std::fabs(offset.y) + targetHeight;
        } else {
            // Assigned, not added: the overlap push is dropped and the lower edge lands exactly on
            // the bound. With the edge at -15 and the bound at 10, push.y is -25.
            push.y = By - uB;
        }
    }
    if (Ty - push.y > uT) {
        if (center) {
            position = ToolTipManager::FlipVerticalToTop(position);
            push.y += std::fabs(offset.y) + targetHeight;
        } else {
            // Runs after the check of the lower bound, so a left or right tooltip too tall for the
            // area keeps its top inside and runs over at the bottom.
            push.y = Ty - uT;
        }
    }
    // Set again because a flip may have changed the position; the shifts added with each flip
    // count on the new pivot.
    rect->SetPivot(ToolTipManager::PivotOf(position));
    rect->SetPosition(rect->position() - platform::Vector2(push.x, push.y));
    m_offset = push;
    // Activated last, so the tooltip doesn't appear before it is in its final place.
    gameObject()->SetActive(true);
}

void Tooltip::Hide(bool withAnimation) {
    if (!withAnimation) {
        HideNow();
        return;
    }
    transform()->SetLocalScale(platform::Vector3::one());
    if (m_animated) {
        HideNow();
        HideAnimationEnded();
    }
}

void Tooltip::HideNow() {
    m_isAlreadyOpened = false;
    // The object is inactive before OnHide is raised, so listeners already find the tooltip
    // closed.
    gameObject()->SetActive(false);
    StopAllCoroutines();
    OnHide.Invoke(this);
}

void Tooltip::Awake() {
    // A fresh copy stays hidden until Place activates it, unless its template sets "initialized".
    if (!initialized)
        gameObject()->SetActive(false);
}

// Kept apart from the virtual Deserialize so that a subclass can read these shared fields along
// with its own.
void Tooltip::DeserializeTooltip(platform::JsonReader& reader) {
    reader.Optional("m_showArrow", m_showArrow);
    reader.Optional("m_animated", m_animated);
    reader.Optional("m_hideOnRelease", m_hideOnRelease);
    reader.Optional("initialized", initialized);
}

void Tooltip::Deserialize(platform::JsonReader& reader) {
    DeserializeTooltip(reader);
}

// --- JQWTooltip ---

Tooltip* JQWTooltip::Show(platform::RectTransform* target, platform::Vector2 offset,
                          TOOLTIP_POSITION toolTipPosition,
                          const std::function<void()>& doAnimation) {
    // Reopening the same tooltip passes false, so it closes at once and raises OnHide before it is
    // placed again.
    if (JQWTooltip* last = m_lastOpenedTooltip.Get())
        last->Hide(last != this);
    Tooltip* shown = Tooltip::Show(target, offset, toolTipPosition, doAnimation);
    // Recorded after showing, since the check above needs the tooltip that was opened before this
    // call.
    m_lastOpenedTooltip = this;
    return shown;
}

}  // namespace game
